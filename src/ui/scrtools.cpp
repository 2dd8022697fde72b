// The dialog tools: the status bar, the waits for the user and text fitting (the picture tools of
// the same name, picture/scrtools.cpp, show pictures).
#include "ui/scrtools.h"

#include "gfx/gfx.h"
#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "ui/input_codes.h"

namespace ui {
namespace {

using gfx::UiConfig;

constexpr int kStatusRow = 30;
constexpr int kFlushReads = 20;
constexpr double kEnterSettleSeconds = 0.2;
constexpr double kListPauseSeconds = 0.25;

// The bar is laid out for 30 rows; a 350-line screen has fewer, and drawing there would land in
// the off-screen save memory.
bool StatusRowVisible(int cell_height) {
  return kStatusRow * cell_height <= gfx::ScreenLines(gfx::VideoMode());
}

int MouseButtons() {
  int x = 0;
  int y = 0;
  int buttons = 0;
  gfx::MouseGetState(x, y, buttons);
  return buttons;
}

// A click that answered one wait must not answer the next one as well.
void WaitForButtonsUp() {
  while (MouseButtons() != 0) {
  }
}

void WaitSeconds(double start, double seconds) {
  while (gfx::SecondsSince(start) < seconds) {
  }
}

}  // namespace

void StatusLine(std::string_view text) {
  if (text.empty()) return;
  const int h = UiConfig(gfx::kCellHeight);
  if (!StatusRowVisible(h)) return;
  const int bar = UiConfig(gfx::kPanelColours);
  const int length = static_cast<int>(text.size());
  // An 80-character text would start in column 0, which is the end of the row above.
  const int column = length >= 80 ? 1 : 40 - length / 2;
  gfx::GBox(1, 29 * h - 1, 639, 30 * h, gfx::HighByte(bar));
  gfx::GText(kStatusRow, column, text, UiConfig(gfx::kTextColours));
  gfx::GFrame(2, 29 * h, 638, 30 * h - 1, gfx::LowByte(bar));
}

void WaitForEnter() {
  DiscardKeys(kFlushReads);
  std::string key;
  while (key != CharacterKey(hw::ascii::kEnter)) {
    key = gfx::InKey();
    if ((MouseButtons() & kLeftButton) != 0) {
      key = CharacterKey(hw::ascii::kEnter);
      WaitForButtonsUp();
    }
  }
  WaitSeconds(gfx::Timer(), kEnterSettleSeconds);
}

void WaitKeyOrClick(std::string& key) {
  key.clear();
  while (key.empty()) {
    key = gfx::InKey();
    const int buttons = MouseButtons();
    int status = 0;
    if ((buttons & kLeftButton) != 0) {
      key = CharacterKey(hw::ascii::kEscape);
      gfx::MouseReset(status);
    }
    if ((buttons & kRightButton) != 0) {
      key = CharacterKey(hw::ascii::kEnter);
      gfx::MouseReset(status);
    }
    if ((buttons & (kLeftButton | kRightButton)) != 0) WaitForButtonsUp();
  }
}

void PauseAndFlushKeys(double start) {
  WaitSeconds(start, kListPauseSeconds);
  DiscardKeys(kFlushReads);
}

std::string FitText(std::string_view text, int width) {
  if (width <= 0) return {};
  std::string fitted(text.substr(0, static_cast<size_t>(width)));
  fitted.resize(static_cast<size_t>(width), ' ');
  return fitted;
}

void DiscardKeys(int count) {
  for (int i = 0; i < count; ++i) static_cast<void>(gfx::InKey());
}

}  // namespace ui
