// Writes the screen as a 16-colour PCX file (4 planes, run-length encoded).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hw/pc.h"

namespace picture {

// 0 when written and closed, -1 when creating, writing or closing failed. The file is written
// as a new file and put in place of the old one only when complete. Only a 640x480 screen
// (BIOS mode 12h or 11h) is written; from any other screen -1 and the file stays as it was.
// With `target`, the file put in place must still be that host file (the picture that was
// opened): if it is gone or another file took its place, -1 and nothing is written.
int WritePcxFromScreen(const std::string& name, const hw::DosFileId* target = nullptr);

// The whole file in the written form, from the screen as it is: planes 4 gives the written
// form; planes 1 the same with one plane of plane-0 bytes (a 2-colour picture).
std::vector<uint8_t> EncodePcxFromScreen(int planes);

}  // namespace picture
