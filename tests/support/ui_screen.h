// The screen the program's dialogs start from: 640x480 with 16 colours, the mouse driver reset
// and the configuration table as start-up fills it for a VGA.
#pragma once
#include <cstdint>

#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"

namespace test {

inline void StartUpScreen() {
  gfx::SetVideoMode(0x12);
  int status = 0;
  gfx::MouseReset(status);
  gfx::UiConfigTable& c = gfx::UiConfig();
  c[gfx::kDisplayCode] = 8;
  c[gfx::kShadowColour] = 1;
  c[gfx::kCellHeight] = 16;
  c[gfx::kSaveParagraph] = static_cast<int16_t>(0xAA00);
  c[gfx::kMouseStatus] = static_cast<int16_t>(status);
  c[gfx::kTitleColours] = 0x0F01;
  c[gfx::kPanelColours] = 0x0F01;
  c[gfx::kTextColours] = 0x0F00;
}

}  // namespace test
