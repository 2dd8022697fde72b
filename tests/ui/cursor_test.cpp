#include "ui/cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/gfx.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class CursorTest : public UiTest {
 protected:
  static constexpr int kX = 80, kY = 32, kWidth = 3, kHeight = 15;
  CursorTest() { FillPattern(); }
  // Moves the clock on to the tick `base + offset`, with a base that is a multiple of nine;
  // reading the ticks no longer moves the clock.
  void SetTicks(uint32_t offset) {
    host().SetStepMs(0);
    if (base_ == 0) base_ = (static_cast<uint32_t>(gfx::BiosTicks()) / 9 + 2) * 9;
    while (static_cast<uint32_t>(gfx::BiosTicks()) < base_ + offset) host().Advance(0.001);
    ASSERT_EQ(static_cast<uint32_t>(gfx::BiosTicks()), base_ + offset);
  }
  uint32_t base_ = 0;

  // True when the bar is drawn: every pixel of it XORed with white, and nothing around it.
  bool BarShown() {
    bool all = true, none = true;
    for (int y = kY - 1; y <= kY + kHeight + 1; ++y) {
      for (int x = kX - 1; x <= kX + kWidth; ++x) {
        const int pattern = (x + y) % 16;
        const bool in_bar = x >= kX && x < kX + kWidth && y >= kY && y <= kY + kHeight;
        if (!in_bar) {
          EXPECT_EQ(Pixel(x, y), pattern) << x << "," << y;
          continue;
        }
        (Pixel(x, y) == (pattern ^ 15) ? none : all) = false;
      }
    }
    EXPECT_TRUE(all || none);
    return all;
  }
};

TEST_F(CursorTest, TogglesWhenTheTickRemainderWraps) {
  struct Step {
    uint32_t ticks;
    int period;
    bool shown;
  };
  const Step steps[] = {
      {100, 9, false},  // remainder 1 after 0: no wrap
      {105, 9, false},  // 6
      {108, 9, true},   // 0: a multiple of nine passed
      {110, 9, true},   // 2
      {116, 9, true},   // 8
      {117, 9, false},  // 0
      {117, -1, true},  // forced
      {117, 9, false},  // at once after a forced call
      {119, 9, false},  // 2
      {128, 9, false},  // 2 again, 11 ticks on: only a smaller remainder counts
      {135, 9, true},   // 0: the remainder fell
  };
  int visible = 0;
  for (const Step& s : steps) {
    SetTicks(s.ticks);
    ui::CURSOR(kX, kY, kWidth, kHeight, visible, s.period);
    EXPECT_EQ(BarShown(), s.shown) << s.ticks << " " << s.period;
    EXPECT_EQ(visible, s.shown ? -1 : 0) << s.ticks << " " << s.period;
  }
}

}  // namespace
}  // namespace ui_test
