#include "ui/panel.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace ui_test {
namespace {

class PanelTest : public UiTest {
 protected:
  PanelTest() { FillPattern(); }
};

// The save dialog's panel: face 160..390 x 155..243, its frame one pixel round it, and the
// shadow the frame's size six pixels right and down, one line longer.
TEST_F(PanelTest, FaceFrameAndShadowCoverTheirPixelsAndNothingElse) {
  gfx::MouseHide();
  ui::DrawPanel(160, 155, 390, 243);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      int expected = (x + y) % 16;
      if (x >= 165 && x <= 397 && y >= 160 && y <= 251) expected = 0;
      if (x >= 159 && x <= 391 && y >= 154 && y <= 244) expected = 15;
      if (x >= 160 && x <= 390 && y >= 155 && y <= 243) expected = 9;
      if (Pixel(x, y) != expected) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << Pixel(x, y) << ", expected "
                      << expected;
        return;
      }
    }
  }
}

}  // namespace
}  // namespace ui_test
