// The corner view's handles: where they start, which one the keys move and by how much, a drag,
// and what Enter stands for.
#include "front/corner_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace front {
namespace {

using Key = CornerView::Key;

const CornerHandles kFound{ImagePoint{100.25, 80.5}, {900, 82}, {905.75, 700}, {98, 702}};

TEST(CornerView, StartsAtTheFoundFrameOrTheImagesCorners) {
  const CornerView found(1000, 800, kFound);
  EXPECT_EQ(found.handles(), kFound);
  EXPECT_EQ(found.active(), 0);
  EXPECT_FALSE(found.ChosenCorners().has_value());

  const CornerView whole(1000, 800, std::nullopt);
  EXPECT_EQ(whole.handles(), (CornerHandles{ImagePoint{0, 0}, {1000, 0}, {1000, 800}, {0, 800}}));
}

// Tab goes clockwise, Shift+Tab back, both round the four.
TEST(CornerView, TabGoesClockwiseAndShiftTabBack) {
  CornerView view(1000, 800, kFound);
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    view.Press(Key::kTab, false);
    seen.push_back(view.active());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
  view.Press(Key::kTab, true);
  view.Press(Key::kTab, true);
  EXPECT_EQ(view.active(), 3);
}

// Arrows move the active handle one image pixel, with Shift ten; only it moves, and the corners
// Enter stands for are the handles then.
TEST(CornerView, ArrowsMoveTheActiveHandleByOneOrTen) {
  struct Case {
    Key key;
    bool shift;
    double dx, dy;
  };
  const Case cases[] = {{Key::kRight, false, 1, 0}, {Key::kLeft, false, -1, 0},
                        {Key::kDown, false, 0, 1},  {Key::kUp, false, 0, -1},
                        {Key::kRight, true, 10, 0}, {Key::kUp, true, 0, -10}};
  for (const Case& c : cases) {
    CornerView view(1000, 800, kFound);
    view.Press(Key::kTab, false);  // the top-right one
    view.Press(c.key, c.shift);
    CornerHandles expected = kFound;
    expected[1] = {kFound[1].x + c.dx, kFound[1].y + c.dy};
    EXPECT_EQ(view.handles(), expected) << c.dx << "," << c.dy;
    ASSERT_TRUE(view.moved());
    const auto corners = view.ChosenCorners();
    ASSERT_TRUE(corners.has_value());
    EXPECT_EQ((*corners)[2], expected[1].x);
    EXPECT_EQ((*corners)[3], expected[1].y);
    EXPECT_EQ((*corners)[4], kFound[2].x);
  }
}

// A handle stays inside the image; a push against the edge moves nothing.
TEST(CornerView, HandlesStayInsideTheImage) {
  CornerView view(1000, 800, std::nullopt);
  view.Press(Key::kLeft, true);
  view.Press(Key::kUp, false);
  EXPECT_EQ(view.handles()[0], (ImagePoint{0, 0}));
  EXPECT_FALSE(view.moved());
  view.Press(Key::kRight, true);
  view.Press(Key::kLeft, true);
  EXPECT_TRUE(view.moved());  // moved, even if back where it was
  EXPECT_TRUE(view.ChosenCorners().has_value());
}

// A press near a handle takes the nearest one, which follows the pointer without jumping to
// it; a press away from every handle takes none.
TEST(CornerView, ADragMovesTheNearestHandleByThePointersWay) {
  CornerView view(1000, 800, kFound);
  const ViewFit fit = ViewFit::Into(1000, 800, 0, 0, 500, 500);  // half size, 50 px down
  EXPECT_DOUBLE_EQ(fit.scale, 0.5);
  EXPECT_DOUBLE_EQ(fit.y, 50);
  EXPECT_FALSE(view.PointerDown(250, 250, fit));

  const double bx = fit.ViewX(kFound[2].x), by = fit.ViewY(kFound[2].y);
  ASSERT_TRUE(view.PointerDown(bx + 3, by - 2, fit));
  EXPECT_EQ(view.active(), 2);
  view.PointerMove(bx + 3 + 10, by - 2 + 5, fit);  // 20 and 10 image pixels
  view.PointerUp();
  view.PointerMove(0, 0, fit);  // let go: no longer follows
  EXPECT_EQ(view.handles()[2], (ImagePoint{kFound[2].x + 20, kFound[2].y + 10}));
  EXPECT_EQ(view.handles()[0], kFound[0]);
}

// Enter and Esc end the view; keys after them change nothing.
TEST(CornerView, EnterAndEscEndIt) {
  CornerView accepted(1000, 800, kFound);
  accepted.Press(Key::kEnter, false);
  EXPECT_EQ(accepted.outcome(), CornerView::Outcome::kAccepted);
  accepted.Press(Key::kRight, false);
  EXPECT_FALSE(accepted.moved());

  CornerView left(1000, 800, kFound);
  left.Press(Key::kEscape, false);
  EXPECT_EQ(left.outcome(), CornerView::Outcome::kLeft);
}

}  // namespace
}  // namespace front
