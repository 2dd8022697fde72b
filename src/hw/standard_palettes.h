// The palette registers and DAC contents a BIOS mode set loads.
#pragma once
#include <cstdint>

#include "hw/vga.h"

namespace hw {

// Loads mode `mode`'s standard palette registers and DAC into `vga`.
void LoadStandardPalette(Vga& vga, uint8_t mode);

}  // namespace hw
