/*
 * Locates the user's data folder and the installed pictures, and fills the one from the other. The
 * two locating functions only return paths; SeedFolder creates the folder and copies. A start
 * picture in the target is its sign that nothing needs copying.
 */
#include "front/data_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace front {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsRegularFile(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  // is_regular_file follows links, so the second test is what keeps a link to a regular file out.
  return entry.is_regular_file(error) && !entry.is_symlink(error);
}

bool IsPicture(const std::filesystem::path& name) {
  const std::string extension = Lower(name.extension().string());
  return extension == ".pcx" || Lower(name.filename().string()) == "grafmess.pic";
}

}  // namespace

std::optional<std::filesystem::path> UserDataFolder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // An unset, empty or relative value falls through to HOME.
  if (data_home != nullptr && std::filesystem::path(data_home).is_absolute()) {
    return std::filesystem::path(data_home) / "grafmess";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  return std::filesystem::path(home) / ".local" / "share" / "grafmess";
}

std::filesystem::path InstalledDataFolder() {
  std::error_code error;
  // The link leads to the real executable, so the data is found even when the program was started
  // through a symbolic link.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path bin = executable.parent_path();
  const std::filesystem::path installed = bin.parent_path() / "share" / "grafmess";
  if (std::filesystem::is_directory(installed, error)) return installed;
  // This path is returned without a test that it exists.
  return bin / "samples";
}

bool HoldsStartPicture(const std::filesystem::path& folder) {
  std::error_code error;
  // A folder that cannot be opened gives an empty loop and so counts as holding no start picture.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (Lower(entry.path().filename().string()) == "grafmess.pic" && IsRegularFile(entry)) {
      return true;
    }
  }
  return false;
}

bool SeedFolder(const std::filesystem::path& folder, const std::filesystem::path& data,
                std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  if (code || !std::filesystem::is_directory(folder, code)) {
    error = "cannot create " + folder.string();
    return false;
  }
  // Sample charts the user has deleted do not come back as long as the start picture is there.
  if (HoldsStartPicture(folder)) return true;
  for (const auto& entry : std::filesystem::directory_iterator(data, code)) {
    if (!IsRegularFile(entry) || !IsPicture(entry.path().filename())) continue;
    std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                               std::filesystem::copy_options::skip_existing, code);
    // A file skipped because it exists sets no error. After a real failure, the files copied so
    // far stay.
    if (code) {
      error = "cannot copy " + entry.path().filename().string() + " into " + folder.string();
      return false;
    }
  }
  return true;
}

}  // namespace front
