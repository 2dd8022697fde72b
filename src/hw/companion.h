// The companion programs of drive C:\ ("HANDBUCH.EXE", the manual, and "INFOBILD.EXE", the
// introduction screen): part of the PC itself, as an emulator's own drive programs are. The
// command interpreter runs them like programs of the disk; they work in the 80x25 text mode
// through the BIOS video services and read the BIOS keyboard, so every front end and the text
// log see them. No host file is ever run in their place.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace hw {

class Pc;

struct Companion {
  std::string_view dos_name;  // "NAME.EXE"
  uint32_t size_bytes;        // what a directory search reports
  void (*run)(Pc& pc);
};

std::span<const Companion> Companions();
// The companion of this DOS name (capitals, "NAME.EXT"), or nullptr.
const Companion* FindCompanion(std::string_view dos_name);

// The programs themselves.
void RunIntroduction(Pc& pc);
void RunManual(Pc& pc);

}  // namespace hw
