#include "ui/gpaintbx.h"

#include <gtest/gtest.h>

#include "gfx/mouse.h"
#include "gfx/ui_config.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class GPaintBxTest : public UiTest {
 protected:
  GPaintBxTest() { FillPattern(); }

  // Every pixel outside the rectangle of byte columns x1..x2 and lines y1..y2 as before; inside,
  // `from` became `to` and the rest stayed.
  void ExpectRecoloured(int x1, int y1, int x2, int y2, int from, int to) {
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int old = (x + y) % 16;
        const bool inside = x / 8 + 1 >= x1 && x / 8 + 1 <= x2 && y >= y1 && y <= y2;
        const int expected = inside && old == from ? to : old;
        if (Pixel(x, y) != expected) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << Pixel(x, y) << ", expected "
                        << expected;
          return;
        }
      }
    }
  }
};

TEST_F(GPaintBxTest, DefaultColourOneTurnsBlackInsideTheRectangleOnly) {
  ui::GPAINTBX(3, 10, 5, 20, -1, 0);
  ExpectRecoloured(3, 10, 5, 20, 1, 0);
  EXPECT_TRUE(PointerVisible());
}

TEST_F(GPaintBxTest, ExplicitColours) {
  ui::GPAINTBX(70, 400, 80, 479, 9, 14);
  ExpectRecoloured(70, 400, 80, 479, 9, 14);
}

TEST_F(GPaintBxTest, NothingChanges) {
  const auto before = Screen();
  ui::GPAINTBX(3, 10, 5, 20, 7, 7);   // from = to
  ui::GPAINTBX(6, 10, 5, 20, -1, 0);  // x1 > x2
  ui::GPAINTBX(3, 21, 5, 20, -1, 0);  // y1 > y2
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(PointerVisible());
}

TEST_F(GPaintBxTest, WithoutPresetTakesTheTopLinePixelBeforeChangingAny) {
  gfx::UiConfig(gfx::kShadowColour) = 0;
  // Pixel (8 * 3, 0) has colour 8 and lies inside the rectangle: later lines must still be
  // recoloured from 8, not from the 0 it has become.
  ui::GPAINTBX(3, 0, 4, 30, -1, 0);
  ExpectRecoloured(3, 0, 4, 30, 8, 0);
  EXPECT_EQ(Pixel(24, 0), 0);
  EXPECT_EQ(Pixel(17, 7), 0);
}

TEST_F(GPaintBxTest, PointerHiddenAndShownInPairs) {
  gfx::MouseHide();  // counter below the visible level: an unpaired show would reveal it
  ui::GPAINTBX(3, 10, 5, 20, -1, 0);
  EXPECT_FALSE(PointerVisible());
  gfx::MouseShow();
  EXPECT_TRUE(PointerVisible());
}

}  // namespace
}  // namespace ui_test
