/*
 * Keeps a folder of files in step with the web page: it stores uploads, empties the folder back to
 * its samples on request and sends the page a new listing after a change. Service is the polling
 * step, and the listing comes last so that it shows what the uploads and the clearing did. Copies,
 * renames and removals report into error codes that are not passed on, so a failed one is skipped
 * silently.
 */
#include "web/browser_folder.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "hw/dos_names.h"
#include "web/page_bridge.h"

namespace web {
namespace fs = std::filesystem;

// A name that is valid in DOS takes the host name of the file already holding it, so the upload
// replaces that file. Other names are assigned together with the folder's, in the sorted order
// HostNames uses.
std::string UploadHostName(const std::vector<std::string>& host_names, const std::string& name) {
  // DOS names are code page 437; host names hold their national letters in UTF-8.
  if (hw::dos::IsValidName(hw::dos::DosCharsOfHost(name), false)) {
    const std::string alone = hw::dos::AssignNames({name}).front();
    const std::vector<std::string> dos_names = hw::dos::AssignNames(host_names);
    for (size_t i = 0; i < dos_names.size(); ++i) {
      if (dos_names[i] == alone) return host_names[i];
    }
    return hw::dos::HostNameOf(alone);
  }
  std::vector<std::string> with_upload = host_names;
  with_upload.push_back(name);
  std::sort(with_upload.begin(), with_upload.end());
  const auto at = std::find(with_upload.begin(), with_upload.end(), name) - with_upload.begin();
  return hw::dos::HostNameOf(hw::dos::AssignNames(with_upload)[static_cast<size_t>(at)]);
}

std::vector<std::string> BrowserFolder::HostNames() const {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
    if (entry.is_regular_file(error) && !entry.is_symlink(error)) {
      names.push_back(entry.path().filename().string());
    }
  }
  // Directory order is unspecified, and a mere reordering would look like a change to
  // ShowWhenChanged.
  std::sort(names.begin(), names.end());
  return names;
}

void BrowserFolder::Seed() {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(samples_, error)) {
    const fs::path target = folder_ / entry.path().filename();
    // A file already in the folder is kept, even if its content differs from the sample.
    if (!fs::exists(target, error)) fs::copy_file(entry.path(), target, error);
  }
}

void BrowserFolder::Service() {
  std::string staged, name;
  while (web::TakeUpload(staged, name)) TakeUpload(staged, name);
  // Uploads taken in this same pass are cleared too.
  if (TakeClearRequest()) Clear();
  ShowWhenChanged();
}

void BrowserFolder::TakeUpload(const fs::path& staged, const std::string& name) {
  std::error_code error;
  // A name with a path in it is only the file's name on the person's disk.
  const std::string plain = fs::path(name).filename().string();
  if (!plain.empty()) {
    // Put in place whole, in one step that the drive sees as a change of the folder.
    const fs::path target = folder_ / UploadHostName(HostNames(), plain);
    const fs::path part = folder_ / ".upload.part";
    if (fs::copy_file(staged, part, fs::copy_options::overwrite_existing, error)) {
      fs::rename(part, target, error);
    }
    // Matters after a failed copy or rename; a successful rename leaves no part file behind.
    fs::remove(part, error);
  }
  fs::remove(staged, error);
}

void BrowserFolder::Clear() {
  std::error_code error;
  for (const std::string& name : HostNames()) fs::remove(folder_ / name, error);
  Seed();
}

void BrowserFolder::ShowWhenChanged() {
  const std::vector<std::string> names = HostNames();
  const std::vector<std::string> dos_names = hw::dos::AssignNames(names);
  std::ostringstream listing, state;
  for (size_t i = 0; i < names.size(); ++i) {
    listing << names[i] << '\t' << hw::dos::HostNameOf(dos_names[i]) << '\n';
    std::error_code error;
    const fs::path file = folder_ / names[i];
    const auto written = fs::last_write_time(file, error).time_since_epoch();
    state << names[i] << '\t' << fs::file_size(file, error) << '\t'
          << std::chrono::duration_cast<std::chrono::milliseconds>(written).count() << '\n';
  }
  // Compares sizes and times as well as names, so a file rewritten under its old name also sends
  // the listing again.
  if (state.str() == shown_) return;
  shown_ = state.str();
  ShowFolder(listing.str());
}

}  // namespace web
