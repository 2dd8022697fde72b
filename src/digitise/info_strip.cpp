#include "digitise/info_strip.h"

#include "gfx/gfx.h"
#include "ui/number_text.h"

namespace digitise {
namespace {

// The strip shares the save segment of the menu bar row, which the menu saves afresh
// whenever it opens, so the two never need their images at the same time.
constexpr int kStripSegment = 0xAA00;
constexpr int kStripColumn = 1;
constexpr int kStripBytes = 60;
constexpr int kStripLines = 16;
constexpr int kTextRow = 1;

void CopyStrip(int direction) {
  gfx::GRegionCopy(kStripColumn, 0, kStripBytes, kStripLines, kStripSegment, direction);
}

}  // namespace

void SaveInfoStrip() {
  CopyStrip(0);
}

void RestoreInfoStrip() {
  CopyStrip(-1);
}

void ShowInfoText(std::string_view text) {
  gfx::GTextOver(kTextRow, 1, text, hw::kBlack);
}

std::string CoordinateText(float x, float y) {
  return ui::NumberText(x) + ";" + ui::NumberText(y);
}

std::string PointInfoText(float x, float y, int number) {
  return CoordinateText(x, y) + "     " + ui::NumberText(number) + ".Diagrammpunkt";
}

}  // namespace digitise
