// The folder the program works in when it is started without --dir in a folder without a
// start picture, as an installed program is: a per-user folder, seeded with the start picture
// and the sample charts that are installed beside the executable.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace front {

// $XDG_DATA_HOME/grafmess when that is an absolute path, else ~/.local/share/grafmess; nothing
// when neither is known.
std::optional<std::filesystem::path> UserDataFolder();

// The installed start picture and sample charts: share/grafmess beside the executable's bin/,
// or, in a build tree, the samples/ folder beside the executable.
std::filesystem::path InstalledDataFolder();

// Whether `folder` holds a start picture (grafmess.pic in any case of letters).
bool HoldsStartPicture(const std::filesystem::path& folder);

// Creates `folder` if needed and, when it holds no start picture, copies into it the pictures
// of `data` (grafmess.pic and *.PCX) that it lacks; a file already there is never replaced.
// False with `error` set when the folder cannot be made or a copy fails.
bool SeedFolder(const std::filesystem::path& folder, const std::filesystem::path& data,
                std::string& error);

}  // namespace front
