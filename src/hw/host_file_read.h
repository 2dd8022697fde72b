// Reading a whole regular file of the host, up to a limit: a pipe, device or folder is refused
// without blocking, and a file that is, or grows, larger than the limit is not read to its end.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hw::host {

enum class ReadOutcome { kRead, kCannotOpen, kNotRegular, kTooLarge, kCannotRead };

// Whether a link at the name's last part is followed (a file the person names) or refused (a
// file of a folder, whose link could lead anywhere).
enum class Links { kFollow, kRefuse };

// Reads the file `name` (in the folder `dir_fd`, or AT_FDCWD) into `bytes`; the checks go by the
// file that was opened, not by a name that could be swapped meanwhile. `error_number` holds the
// errno of kCannotOpen and kCannotRead. `opened`, if given, receives what the opened file said of
// itself before the read (its size, which the bytes read may not match, and its mode).
ReadOutcome ReadRegularFile(int dir_fd, const std::string& name, uint64_t limit, Links links,
                            std::string& bytes, int& error_number, struct stat* opened = nullptr);
ReadOutcome ReadRegularFile(int dir_fd, const std::string& name, uint64_t limit, Links links,
                            std::vector<uint8_t>& bytes, int& error_number,
                            struct stat* opened = nullptr);

}  // namespace hw::host
