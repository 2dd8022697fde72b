/*
 * Paints the side panel into a pixel buffer and maps a panel pixel back to a button. DrawPanel
 * takes one of two paths: when the last drawn content differs at most in the pointer's position
 * and the buffer has the right size, it clears and redraws the rows of kPointerRows; otherwise it
 * fills the buffer with blue and draws everything again. Both paths go through DrawPointerRows, so
 * the magnifier and position come out the same either way. The layout is reckoned down from the
 * magnifier and up from the buttons, and the hint, points and result share the space between.
 */
#include "front/window_panel.h"

#include <algorithm>
#include <string_view>

#include "hw/cp437.h"
#include "hw/font.h"

namespace front {
namespace {

// The program's colours as the panel shows them (RGB): its blue background, white text,
// yellow labels.
constexpr uint32_t kBlueRgb = 0x0000AA, kWhiteRgb = 0xFFFFFF, kYellowRgb = 0xFFFF55;
constexpr uint32_t kCyanRgb = 0x55FFFF, kBlackRgb = 0x000000, kOffScreenRgb = 0x555555;
constexpr int kGlyphW = 8, kGlyphH = 16;
// (240 - 8) / 8 = 29 characters, which leaves 4 pixels free on either side of a full line.
constexpr int kColumns = (kPanelWidth - 8) / kGlyphW;
constexpr int kTextX = 4;
constexpr int kMagnifierSize = kMagnifiedPixels * kMagnification;
// With the header's sizes the magnifier is 198 pixels high, which puts the position at row 214,
// the values at 234, the hint at 258 and the points at 298. kBottom is 428, just above the trace
// button at 432.
constexpr int kPositionY = kMagnifierY + kMagnifierSize + 8;
constexpr int kValuesY = kPositionY + 20;
constexpr int kHintY = kValuesY + 24;
constexpr int kPointsY = kHintY + 2 * kGlyphH + 8;
constexpr int kBottom = kTraceButtonY - kButtonGap;

void Fill(hw::Frame& panel, int x, int y, int w, int h, uint32_t colour) {
  for (int row = std::max(y, 0); row < std::min(y + h, panel.height); ++row) {
    uint32_t* line = panel.rgb.data() + static_cast<size_t>(row) * panel.width;
    std::fill(line + std::max(x, 0), line + std::min(x + w, panel.width), colour);
  }
}

void Frame(hw::Frame& panel, int x, int y, int w, int h, uint32_t colour) {
  Fill(panel, x, y, w, 1, colour);
  Fill(panel, x, y + h - 1, w, 1, colour);
  Fill(panel, x, y, 1, h, colour);
  Fill(panel, x + w - 1, y, 1, h, colour);
}

// Sets the glyphs' own pixels alone, so whatever was filled beneath stays as the background.
// Length is cut to kColumns but pixels are not clipped as in Fill: the caller must choose x and y
// so that the text lies inside the panel.
void Text(hw::Frame& panel, int x, int y, std::string_view cp437, uint32_t colour) {
  for (const char c : cp437.substr(0, std::min<size_t>(cp437.size(), kColumns))) {
    // The cast matters where char is signed: a code above 127, such as an umlaut, would otherwise
    // index in front of the font.
    const uint8_t* glyph = hw::kFont8x16.data() + static_cast<uint8_t>(c) * kGlyphH;
    for (int row = 0; row < kGlyphH; ++row) {
      for (int bit = 0; bit < kGlyphW; ++bit) {
        if ((glyph[row] & (0x80 >> bit)) != 0) {
          panel.rgb[static_cast<size_t>(y + row) * panel.width + static_cast<size_t>(x + bit)] =
              colour;
        }
      }
    }
    x += kGlyphW;
  }
}

// Lines of at most kColumns characters, broken at blanks where one is near.
std::vector<std::string> Wrapped(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t cut = std::min<size_t>(text.size(), kColumns);
    if (cut < text.size()) {
      // The search includes position 29 itself, so a word that exactly fills the line stays whole.
      // "Ursprung (links unten) anklicken (1 von 3)" finds its blank at 22 and becomes lines of 22
      // and 19 characters.
      const size_t blank = text.rfind(' ', cut);
      // A blank at 14 or before would leave the line half empty, so the word is split at column 29
      // instead.
      if (blank != std::string_view::npos && blank > kColumns / 2) cut = blank;
    }
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

// Writes through raw pointers without clipping, so the panel must have its full size before this
// is called.
void DrawMagnifier(const PanelContent& content, const hw::Frame& screen, hw::Frame& panel) {
  constexpr int kHalf = kMagnifiedPixels / 2;
  for (int row = 0; row < kMagnifiedPixels; ++row) {
    // With kHalf 16 the pointer's pixel falls in row and column 16. For a pointer at (0, 0) the
    // first 16 rows and columns have negative screen coordinates and show kOffScreenRgb.
    const int sy = content.y - kHalf + row;
    const int top = kMagnifierY + row * kMagnification;
    uint32_t* first = panel.rgb.data() + static_cast<size_t>(top) * panel.width + kMagnifierX;
    for (int column = 0; column < kMagnifiedPixels; ++column) {
      const int sx = content.x - kHalf + column;
      const bool inside = sx >= 0 && sy >= 0 && sx < screen.width && sy < screen.height;
      const uint32_t colour =
          inside ? screen.rgb[static_cast<size_t>(sy) * screen.width + static_cast<size_t>(sx)]
                 : kOffScreenRgb;
      std::fill(first + column * kMagnification, first + (column + 1) * kMagnification, colour);
    }
    // Every pixel row of a cell row is the same.
    for (int line = 1; line < kMagnification; ++line) {
      std::copy(first, first + kMagnifiedPixels * kMagnification,
                first + static_cast<size_t>(line) * panel.width);
    }
  }
  Frame(panel, kMagnifierX - 1, kMagnifierY - 1, kMagnifierSize + 2, kMagnifierSize + 2, kWhiteRgb);
  // The pointer's pixel: a yellow frame on black, seen on any colour.
  const int cx = kMagnifierX + kHalf * kMagnification, cy = kMagnifierY + kHalf * kMagnification;
  // The middle cell starts at (117, 104) and is 6 pixels wide. The yellow frame lies one pixel
  // outside it and the black one two, so the magnified pixel itself stays visible.
  Frame(panel, cx - 2, cy - 2, kMagnification + 4, kMagnification + 4, kBlackRgb);
  Frame(panel, cx - 1, cy - 1, kMagnification + 2, kMagnification + 2, kYellowRgb);
}

// The rows the magnifier, its frame and the position line take, and nothing else does.
constexpr PanelRows kPointerRows{kMagnifierY - 1, kPositionY + kGlyphH};

void DrawPointerRows(const PanelContent& content, const hw::Frame& screen, hw::Frame& panel) {
  DrawMagnifier(content, screen, panel);
  Text(panel, kTextX, kPositionY,
       "x " + std::to_string(content.x) + "  y " + std::to_string(content.y), kWhiteRgb);
}

// Compares the fields of PanelContent other than x and y. A new field has to be added here too, or
// a change in it would leave the old drawing standing.
bool SameButThePointer(const PanelContent& a, const PanelContent& b) {
  return a.values == b.values && a.hint == b.hint && a.points == b.points && a.result == b.result &&
         a.trace_armed == b.trace_armed;
}

// A frame with its label in the middle; the armed trace's button lit.
void DrawButton(hw::Frame& panel, int y, std::string_view label, bool lit) {
  if (lit) Fill(panel, kButtonX, y, kButtonWidth, kButtonHeight, kCyanRgb);
  Frame(panel, kButtonX, y, kButtonWidth, kButtonHeight, kWhiteRgb);
  // A label of 15 characters is 120 pixels wide, so (232 - 120) / 2 = 56 pixels stay free on each
  // side.
  const int text_x = kButtonX + (kButtonWidth - static_cast<int>(label.size()) * kGlyphW) / 2;
  Text(panel, text_x, y + (kButtonHeight - kGlyphH) / 2, label, lit ? kBlackRgb : kWhiteRgb);
}

}  // namespace

// Ranges include their first pixel and exclude their end, so the 4 rows between the buttons, 452
// to 455, belong to neither.
PanelButton PanelButtonAt(int x, int y) {
  if (x < kButtonX || x >= kButtonX + kButtonWidth) return PanelButton::kNone;
  if (y >= kTraceButtonY && y < kTraceButtonY + kButtonHeight) return PanelButton::kTrace;
  if (y >= kCopyButtonY && y < kCopyButtonY + kButtonHeight) return PanelButton::kCopyTable;
  return PanelButton::kNone;
}

PanelRows DrawPanel(const PanelContent& content, const hw::Frame& screen, hw::Frame& panel,
                    const PanelContent* shown) {
  const std::vector<std::string> result = Wrapped(content.result);
  // The result stands on kBottom and grows upwards; an empty one has no lines and leaves result_y
  // at kBottom.
  const int result_y = kBottom - static_cast<int>(result.size()) * kGlyphH;
  // A result of 13 lines or more would start above row 230 and reach into the pointer's rows,
  // where the partial path would wipe it without drawing it again. The size checks send a fresh or
  // foreign buffer to the full path.
  if (shown != nullptr && SameButThePointer(content, *shown) && result_y >= kPointerRows.bottom &&
      panel.width == kPanelWidth && panel.height == kPanelHeight &&
      panel.rgb.size() == static_cast<size_t>(kPanelWidth) * kPanelHeight) {
    // The magnifier and its frame cover their square: the background around it, and below it
    // under the position, is all there is to clear.
    constexpr int kLeft = kMagnifierX - 1, kRight = kMagnifierX + kMagnifierSize + 1;
    constexpr int kUnder = kMagnifierY + kMagnifierSize + 1;
    Fill(panel, 0, kPointerRows.top, kLeft, kUnder - kPointerRows.top, kBlueRgb);
    Fill(panel, kRight, kPointerRows.top, kPanelWidth - kRight, kUnder - kPointerRows.top,
         kBlueRgb);
    Fill(panel, 0, kUnder, kPanelWidth, kPointerRows.bottom - kUnder, kBlueRgb);
    DrawPointerRows(content, screen, panel);
    return kPointerRows;
  }
  panel.width = kPanelWidth;
  panel.height = kPanelHeight;
  panel.rgb.assign(static_cast<size_t>(kPanelWidth) * kPanelHeight, kBlueRgb);
  DrawPointerRows(content, screen, panel);
  Text(panel, kTextX, kValuesY, content.values ? *content.values : "nicht kalibriert", kCyanRgb);
  int y = kHintY;
  for (const std::string& line : Wrapped(content.hint)) {
    if (y >= kPointsY) break;
    Text(panel, kTextX, y, line, kYellowRgb);
    y += kGlyphH;
  }
  for (size_t i = 0; i < result.size(); ++i) {
    Text(panel, kTextX, result_y + static_cast<int>(i) * kGlyphH, result[i], kYellowRgb);
  }
  // The newest points that fit above the result, newest last.
  const int fit = std::max(0, (result_y - kPointsY) / kGlyphH);
  const size_t count = std::min(content.points.size(), static_cast<size_t>(fit));
  y = kPointsY;
  for (size_t i = content.points.size() - count; i < content.points.size(); ++i) {
    Text(panel, kTextX, y, content.points[i], kWhiteRgb);
    y += kGlyphH;
  }
  DrawButton(panel, kTraceButtonY, "Kurve verfolgen", content.trace_armed);
  DrawButton(panel, kCopyButtonY, "Tabelle kopieren", false);
  // The default values span the whole height, rows 0 to 480.
  return PanelRows{};
}

}  // namespace front
