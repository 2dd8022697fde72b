/*
 * Runs PCX bytes through picture::DecodePcxMemory on a private machine in mode 12h and reads the
 * screen back as colour numbers; size, planes and palette come straight from the header.
 */
#include "program_picture.h"

#include "gfx/screen.h"
#include "hw/pc.h"
#include "hw/quiet_host.h"
#include "hw/vga.h"
#include "picture/pcx_decoders.h"

namespace import_test {

ProgramPicture DecodeWithProgram(const std::vector<uint8_t>& file) {
  ProgramPicture picture;
  // Too short for a PCX header: `colours` stays empty, so At() must not be called.
  if (file.size() < 128) return picture;
  picture.planes = file[65];
  picture.width = (file[8] | file[9] << 8) - (file[4] | file[5] << 8) + 1;
  picture.height = (file[10] | file[11] << 8) - (file[6] | file[7] << 8) + 1;
  for (size_t i = 0; i < 16; ++i) {
    for (size_t c = 0; c < 3; ++c) picture.palette[i][c] = file[16 + 3 * i + c];
  }
  hw::QuietHost host;
  hw::Pc pc(hw::PcConfig{}, &host);
  hw::MachineScope scope(pc);
  gfx::SetVideoMode(0x12);
  picture::DecodePcxMemory(file, 0);
  picture.colours.resize(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const auto offset = static_cast<uint16_t>(y * 80 + x / 8);
      uint8_t colour = 0;
      for (int plane = 0; plane < 4; ++plane) {
        // Bit 7 is the leftmost pixel: x = 10 reads bit 5 of byte 1.
        colour |=
            static_cast<uint8_t>(((pc.vga().PlaneByte(plane, offset) >> (7 - x % 8)) & 1) << plane);
      }
      picture.colours[static_cast<size_t>(y) * 640 + x] = colour;
    }
  }
  return picture;
}

}  // namespace import_test
