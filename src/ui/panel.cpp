/*
 * Paints three boxes from back to front, shadow, frame and face, so that each covers the part of
 * the earlier ones it overlaps.
 */
#include "ui/panel.h"

#include "gfx/gfx.h"

namespace ui {
namespace {

constexpr int kShadowColour = hw::kBlack;
constexpr int kFrameColour = hw::kWhite;
constexpr int kFaceColour = hw::kLightBlue;

}  // namespace

void DrawPanel(int left, int top, int right, int bottom) {
  gfx::GBox(left + 5, top + 5, right + 7, bottom + 8, kShadowColour);
  gfx::GBox(left - 1, top - 1, right + 1, bottom + 1, kFrameColour);
  gfx::GBox(left, top, right, bottom, kFaceColour);
}

}  // namespace ui
