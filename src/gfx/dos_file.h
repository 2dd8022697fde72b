// Whole-file reads and writes over the DOS services of the machine, for the tables.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "hw/pc.h"

namespace gfx {

// One file open for writing; closed at the latest when the object goes.
class DosOutputFile {
 public:
  DosOutputFile() = default;
  ~DosOutputFile() { Close(); }
  DosOutputFile(const DosOutputFile&) = delete;
  DosOutputFile& operator=(const DosOutputFile&) = delete;

  // Creates (or empties) the file; false when DOS refuses.
  bool Create(std::string_view name);
  // Creates a new file; DOS's answer (kFileExists when anything holds the name).
  hw::DosError CreateNew(std::string_view name);
  // False when not every byte was written (a full disk, a write fault).
  bool Write(std::string_view bytes);
  // False when the file was not open or DOS reports an error on closing.
  bool Close();
  bool is_open() const { return handle_ >= 0; }

 private:
  int handle_ = -1;
};

// Makes a file under the first of the names `name_at(0)` ... `name_at(count - 1)` that is free:
// `create(name)` answers as DOS's create-new does, and a name something holds already (a file, a
// folder, a link: kFileExists) is passed over, while any other refusal ends the search. The name
// made, or "" when none could be.
template <typename NameAt, typename Create>
std::string CreateUnderFreeName(int count, NameAt name_at, Create create) {
  for (int n = 0; n < count; ++n) {
    std::string name = name_at(n);
    const hw::DosError error = create(name);
    if (error == hw::DosError::kNone) return name;
    if (error != hw::DosError::kFileExists) return {};
  }
  return {};
}

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadDosFile(std::string_view name);

// Whether a directory search for `name` finds a file of exactly that (upper-case) name.
bool DosFileExists(std::string_view name);

}  // namespace gfx
