// The panel the window shows right of the picture: a magnifier around the program's pointer,
// its position, the diagram values there, what to do next and the points taken so far. It is
// drawn by the window alone, never into the emulated screen.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "hw/pc.h"

namespace front {

inline constexpr int kPanelWidth = 240, kPanelHeight = 480;
// The magnifier: 33x33 screen pixels, each 6x6, the pointer's pixel in the middle.
inline constexpr int kMagnifiedPixels = 33, kMagnification = 6;
inline constexpr int kMagnifierX = 21, kMagnifierY = 8;

// What the panel shows, all texts in code page 437.
struct PanelContent {
  int x = 0, y = 0;                   // the program's pointer, in screen pixels
  std::optional<std::string> values;  // the diagram values there; nothing: not calibrated
  std::string hint;
  std::vector<std::string> points;  // TABELLE.TMP's lines, oldest first
  std::string result;               // the planimetry's last result line
  bool trace_armed = false;         // the next click on the picture starts a trace
  bool operator==(const PanelContent&) const = default;
};

// The panel's two buttons at its foot, one above the other: the trace's, and the table's copy
// to the clipboard.
enum class PanelButton { kNone, kTrace, kCopyTable };
inline constexpr int kButtonHeight = 20, kButtonGap = 4;
inline constexpr int kButtonX = 4, kButtonWidth = kPanelWidth - 2 * kButtonX;
inline constexpr int kTraceButtonY = kPanelHeight - 2 * (kButtonHeight + kButtonGap);
inline constexpr int kCopyButtonY = kTraceButtonY + kButtonHeight + kButtonGap;
// The button at panel pixel (x, y), if any.
PanelButton PanelButtonAt(int x, int y);

// The panel's rows from `top` up to `bottom`.
struct PanelRows {
  int top = 0, bottom = kPanelHeight;
};

// Draws the panel (kPanelWidth x kPanelHeight) from the content and the screen it magnifies.
// `shown`: the content the panel was drawn from last, if it still holds that drawing. Where
// the content differs from it in the pointer's position alone, as while the mouse moves, only
// the magnifier and the position are drawn anew. Returns the rows drawn.
PanelRows DrawPanel(const PanelContent& content, const hw::Frame& screen, hw::Frame& panel,
                    const PanelContent* shown = nullptr);

}  // namespace front
