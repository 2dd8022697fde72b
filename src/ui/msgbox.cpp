// The message box: a framed, shadowed panel of wrapped lines, centred on the 80 columns, whose
// background is saved off-screen behind the overlays that may lie under it.
#include "ui/msgbox.h"

#include <cstdint>

#include "gfx/gfx.h"
#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "ui/gpaintbx.h"
#include "ui/module_state.h"
#include "ui/msgbox_wrap.h"

namespace ui {
namespace {

using gfx::UiConfig;

// Behind the drop-down or list image that UiConfig(72) follows.
constexpr int kSaveGap = 0x80;
constexpr int kPlaneBytes = 0x10000;

struct Box {
  bool shown = false;
  int row = 0;     // text row of the top edge
  int column = 0;  // text column of the left edge
  int width = 0;   // columns, the frame included
  int lines = 0;   // message lines shown
  int cell_height = 0;
  int segment = 0;  // where the screen under the box is saved
};
Box g_box;

void CopyRegion(const Box& b, int direction) {
  gfx::GRegionCopy(b.column, (b.row - 1) * b.cell_height, b.width + 1,
                   (b.lines + 3) * b.cell_height, b.segment, direction);
}

// Fewer lines when the saved image would not fit into the plane above its segment.
int LinesThatFit(int wanted, int width, int cell_height, int segment) {
  const long room = kPlaneBytes - 16L * (segment - 0xA000);
  int lines = wanted;
  while (lines > 1 && static_cast<long>(width + 1) * (lines + 3) * cell_height > room) --lines;
  return lines;
}

void Show(std::string_view text, int line_width) {
  gfx::MouseHide();
  Box b;
  b.row = gfx::CursorRow();
  std::vector<std::string> lines = WrapMessage(text, line_width);
  const int w = line_width < 1 ? 1 : line_width;
  b.width = w + 4;
  b.column = 40 - b.width / 2;
  b.cell_height = UiConfig(gfx::kCellHeight);
  b.segment = static_cast<uint16_t>(UiConfig(gfx::kSaveParagraph)) + kSaveGap;
  b.lines = LinesThatFit(static_cast<int>(lines.size()), b.width, b.cell_height, b.segment);
  lines.resize(static_cast<size_t>(b.lines));
  const int h = b.cell_height;
  const int r = b.row;
  const int x = b.column;
  const int n = b.lines;

  CopyRegion(b, 0);
  const int panel = UiConfig(gfx::kPanelColours);
  gfx::GBox((x - 1) * 8, (r - 1) * h, (x + b.width - 1) * 8 - 1, (r + n + 1) * h,
            gfx::HighByte(panel));
  gfx::GFrame((x - 1) * 8 + 1, (r - 1) * h + 1, (x + b.width - 1) * 8 - 2, (r + n + 1) * h - 1,
              gfx::LowByte(panel));
  for (int i = 1; i <= n; ++i) {
    gfx::GText(r + i, x + 2, lines[size_t(i - 1)], UiConfig(gfx::kTextColours));
  }
  const int right = x + b.width;
  const int bottom = (r + n + 1) * h;
  GPAINTBX(right, r * h, right, bottom + 7, kPresetColour, hw::kBlack);
  GPAINTBX(x + 1, bottom, right, bottom + 7, kPresetColour, hw::kBlack);
  b.shown = true;
  g_box = b;
  gfx::MouseShow();
}

void Remove() {
  gfx::MouseHide();
  if (g_box.shown) {
    CopyRegion(g_box, -1);
    g_box.shown = false;
  }
  gfx::MouseShow();
}

}  // namespace

void ResetMessageBoxState() {
  g_box = {};
}

void MSGBOX(std::string_view text, int width) {
  if (text.empty()) {
    Remove();
  } else {
    Show(text, width);
  }
}

}  // namespace ui
