/*
 * Turns host text into DOS base names and finds the name and path for a picture in a folder.
 * DosBaseName and DerivedBaseName produce the base, UniquePictureName adds the extension and a
 * number if needed, and HostPathOf leads from the DOS name back to the host file. The folder is
 * looked up afresh on each call and no name is reserved.
 */
#include "import/output_name.h"

#include <sys/stat.h>

#include <set>

#include "hw/dos_drive.h"
#include "hw/dos_names.h"

namespace import {
namespace {

constexpr size_t kBaseChars = 8;
constexpr std::string_view kExtension = ".PCX";
constexpr const char* kFallbackBase = "BILD";

std::set<std::string> TakenNames(const std::filesystem::path& folder) {
  std::set<std::string> taken;
  hw::DosDrive drive(folder);
  for (const auto& [dos_name, host_name] : drive.Listing()) taken.insert(dos_name);
  return taken;
}

// A folder or a link the drive does not list still holds the host name a new picture gets.
bool HostNameInUse(const std::filesystem::path& folder, const std::string& dos_name) {
  // lstat looks at the link itself, so a link whose target is gone still counts as in use.
  struct stat info {};
  return lstat((folder / hw::dos::HostNameOf(dos_name)).c_str(), &info) == 0;
}

}  // namespace

bool IsPictureBaseName(std::string_view name) {
  return !name.empty() && name.size() <= kBaseChars && name.find('.') == std::string_view::npos &&
         hw::IsValidDosName(std::string(name) + std::string(kExtension));
}

std::string DosBaseName(std::string_view host_text) {
  return hw::dos::Upper(hw::dos::DosCharsOfHost(host_text));
}

std::string DerivedBaseName(const std::filesystem::path& image) {
  std::string base;
  for (const char c : hw::dos::DosCharsOfHost(image.stem().string())) {
    // The limit counts kept characters, so skipped ones do not use up any of the eight places.
    if (base.size() == kBaseChars) break;
    if (hw::dos::IsNameChar(static_cast<unsigned char>(c))) base += c;
  }
  base = hw::dos::Upper(base);
  return IsPictureBaseName(base) ? base : kFallbackBase;
}

std::string UniquePictureName(const std::filesystem::path& folder, const std::string& base) {
  const std::set<std::string> taken = TakenNames(folder);
  std::string name = base + std::string(kExtension);
  for (unsigned n = 1; taken.contains(name) || HostNameInUse(folder, name); ++n) {
    const std::string number = "~" + std::to_string(n);
    // The longer the number, the more of the base gives way: LONGNAME becomes LONGNA~1, later
    // LONGN~10, while PLOT stays whole as PLOT~1.
    name = base.substr(0, kBaseChars - number.size()) + number + std::string(kExtension);
  }
  return name;
}

std::filesystem::path HostPathOf(const std::filesystem::path& folder, const std::string& dos_name) {
  hw::DosDrive drive(folder);
  return drive.HostPath(dos_name).value_or(folder / hw::dos::HostNameOf(dos_name));
}

}  // namespace import
