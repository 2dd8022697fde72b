#include "hw/companion.h"

namespace hw {
namespace {

// The sizes are those of the programs' text, so a directory listing shows plausible files.
constexpr Companion kCompanions[] = {
    {"HANDBUCH.EXE", 48128, RunManual},
    {"INFOBILD.EXE", 9216, RunIntroduction},
};

}  // namespace

std::span<const Companion> Companions() {
  return kCompanions;
}

const Companion* FindCompanion(std::string_view dos_name) {
  for (const Companion& companion : kCompanions) {
    if (companion.dos_name == dos_name) return &companion;
  }
  return nullptr;
}

}  // namespace hw
