#include "hw/video_modes.h"

namespace hw {

namespace {
// Text mode 03h is shown as 80x25 cells of the 8x16 font (640x400); the mouse driver counts
// in 640x200 virtual pixels in text and CGA modes, as the real driver does.
constexpr VideoMode kModes[] = {
    {0x03, VideoLayout::kText, 640, 400, 80, 25, 16, 640, 200},
    {0x04, VideoLayout::kCga2, 320, 200, 40, 25, 8, 640, 200},
    {0x06, VideoLayout::kCga1, 640, 200, 80, 25, 8, 640, 200},
    {0x0F, VideoLayout::kPlanar, 640, 350, 80, 25, 14, 640, 350},
    {0x10, VideoLayout::kPlanar, 640, 350, 80, 25, 14, 640, 350},
    {0x11, VideoLayout::kPlanar, 640, 480, 80, 30, 16, 640, 480},
    {0x12, VideoLayout::kPlanar, 640, 480, 80, 30, 16, 640, 480},
};
}  // namespace

const VideoMode* FindVideoMode(uint8_t number) {
  for (const VideoMode& mode : kModes) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

}  // namespace hw
