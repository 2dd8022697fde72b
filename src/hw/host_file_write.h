// Putting a file into a host folder so that its name only ever stands for a whole file: the new
// file is made under a hidden scratch name, takes over what it must of the file it replaces, and
// then takes the name in one step. Each call gives 0 or the errno of what failed.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hw/unique_fd.h"

namespace hw::host {

// What a replacement keeps of the file it replaces.
struct Ownership {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t permissions = 0;  // with the set-user, set-group and sticky bits
};

// A new empty file, opened for reading and writing, in the folder `dir_fd` under a hidden name
// that no one else uses; created as any new file is (0666 less the umask).
int MakeScratchFile(int dir_fd, std::string& name, UniqueFd& fd);
// Whether a host name is one MakeScratchFile gives: such a file is on its way in (or was left by
// a run that died) and no file of the folder.
bool IsScratchName(std::string_view name);
// The process a scratch name was made by, if the name is one MakeScratchFile gives.
std::optional<pid_t> ScratchOwner(std::string_view name);

// Gives the file `fd` the owner, group and permissions of `replaced`; an owner or group it may not
// give (a user's files are the user's own) is left as it is.
int TakeOver(int fd, const Ownership& replaced);

// Writes all of `bytes` through interruptions; `written` counts what went out before a failure.
// A device that takes nothing more is full (ENOSPC).
int WriteAll(int fd, std::span<const uint8_t> bytes, size_t& written);

}  // namespace hw::host
