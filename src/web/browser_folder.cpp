#include "web/browser_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>

#include "hw/dos_names.h"
#include "hw/host_file_read.h"
#include "web/page_bridge.h"

namespace web {
namespace fs = std::filesystem;
namespace {

// As the page takes no larger file (LARGEST_FILE in site/page.js).
constexpr uint64_t kLargestFile = 64 << 20;

// Puts `bytes` into the folder whole, under `host_name`; false when it could not.
bool PutWhole(hw::DosDrive& drive, std::span<const uint8_t> bytes, const std::string& host_name,
              hw::Placement placement, std::optional<mode_t> permissions = std::nullopt) {
  hw::PreparedFile file;
  int error_number = 0;
  return drive.Prepare(bytes, file, permissions) == 0 &&
         drive.CommitAs(file, host_name, placement, error_number) == hw::PutOutcome::kPut;
}

}  // namespace

std::string UploadHostName(const std::vector<std::string>& host_names, const std::string& name) {
  // DOS names are code page 437; host names hold their national letters in UTF-8.
  if (hw::dos::IsValidName(hw::dos::DosCharsOfHost(name), false)) {
    return hw::dos::HostNameOf(hw::dos::AssignNames({name}).front());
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
    std::vector<uint8_t> bytes;
    int error_number = 0;
    struct stat sample {};
    if (hw::host::ReadRegularFile(AT_FDCWD, entry.path().string(), kLargestFile,
                                  hw::host::Links::kRefuse, bytes, error_number,
                                  &sample) == hw::host::ReadOutcome::kRead) {
      // A file the folder has under a sample's name is the person's; a copy keeps the sample's
      // permissions.
      PutWhole(drive_, bytes, entry.path().filename().string(), hw::Placement::kNew,
               sample.st_mode & 0777);
    }
  }
}

void BrowserFolder::Service() {
  std::vector<uint8_t> bytes;
  std::string name;
  while ((import_ == nullptr || !import_->open()) && web::TakeUpload(bytes, name)) {
    if (import_ != nullptr && OpensTheView(bytes)) {
      import_->OpenFile(bytes, fs::path(name).filename().string());
    } else {
      TakeUpload(bytes, name);
    }
  }
  if (TakeClearRequest()) Clear();
  ShowWhenChanged();
}

void BrowserFolder::TakeUpload(const std::vector<uint8_t>& bytes, const std::string& name) {
  // A name with a path in it is only the file's name on the person's disk.
  const std::string plain = fs::path(name).filename().string();
  if (plain.empty()) return;
  const std::string wanted = UploadHostName(HostNames(), plain);
  // Never in place of a file the folder has: the series of free names, as the import's.
  const std::string dos_name = hw::dos::DosCharsOfHost(wanted);
  std::string host_name = wanted;
  if (drive_.HolderOf(dos_name) != hw::DosDrive::Holder::kNothing) {
    const size_t dot = dos_name.find('.');
    const std::string base = dos_name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : dos_name.substr(dot);
    host_name = hw::dos::HostNameOf(drive_.FreeName(base, extension));
  }
  if (!PutWhole(drive_, bytes, host_name, hw::Placement::kNew)) {
    ShowNotice("notPut", plain);
  } else if (host_name != wanted) {
    ShowNotice("renamed", plain, host_name);
  }
}

void BrowserFolder::Clear() {
  for (const std::string& name : HostNames()) drive_.RemoveAs(name);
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
