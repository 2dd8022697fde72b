// The BIOS video modes the machine offers and their geometry.
#pragma once
#include <cstdint>

namespace hw {

enum class VideoLayout { kText, kPlanar, kCga1, kCga2 };

struct VideoMode {
  uint8_t number;
  VideoLayout layout;
  int width_px, height_px;        // the picture the monitor shows
  int columns, rows;              // the BIOS text grid
  int char_height;                // scan lines per character (0040:0085)
  int mouse_width, mouse_height;  // the mouse driver's coordinate range
};

// The mode's description, or nullptr for a mode the machine does not know.
const VideoMode* FindVideoMode(uint8_t number);

}  // namespace hw
