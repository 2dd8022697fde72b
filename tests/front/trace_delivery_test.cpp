#include "front/trace_delivery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/shortest_click.h"
#include "hw/vga.h"

namespace front {
namespace {

// What the clicks did, poll by poll: "5:move1,2 5:down 55:up".
class Recorded : public TraceClicks::Output {
 public:
  void Move(hw::Pc&, int x, int y) override {
    text += std::to_string(poll) + ":move" + std::to_string(x) + "," + std::to_string(y) + " ";
  }
  void Button(hw::Pc&, bool down) override {
    text += std::to_string(poll) + (down ? ":down " : ":up ");
  }
  int64_t poll = 0;
  std::string text;
};

class TraceClicksTest : public testing::Test {
 protected:
  void PollUntil(TraceClicks& clicks, int64_t poll) {
    while (out_.poll < poll) {
      ++out_.poll;
      clicks.Poll(pc_, now_, out_);
    }
  }
  hw::PcConfig config_;
  hw::Pc pc_{config_, nullptr};
  status::ProgramStatus now_;
  Recorded out_;
};

const std::vector<trace::Point> kThree = {{1, 2}, {3, 4}, {5, 6}};

// A pick takes each click at once; the next waits for the pick to take it and for the next
// pick, however long the program pauses between them.
TEST_F(TraceClicksTest, EachClickWaitsForAPickAndTheOneBeforeTaken) {
  TraceClicks clicks(kThree, 500);
  now_.command = status::Command::kMeasure;
  now_.pick = status::Pick::kMeasuring;
  PollUntil(clicks, 1);
  EXPECT_EQ(out_.text, "1:move1,2 1:down ");
  now_.pick = status::Pick::kNone;  // the pick saw the button and took the point
  now_.points_taken = 1;
  PollUntil(clicks, 2000);
  EXPECT_EQ(out_.text, "1:move1,2 1:down 51:up ") << "no pick, no click";
  now_.pick = status::Pick::kPlanimetry;
  PollUntil(clicks, 2002);
  EXPECT_EQ(out_.text, "1:move1,2 1:down 51:up 2001:move3,4 2001:down ");
  // Not yet taken: the next pick that waits is still this one.
  PollUntil(clicks, 3000);
  EXPECT_EQ(clicks.clicked(), 2u);
  now_.points_taken = 2;
  PollUntil(clicks, 3002);
  EXPECT_EQ(clicks.clicked(), 3u);
  now_.points_taken = 3;
  PollUntil(clicks, 3100);
  EXPECT_TRUE(clicks.done());
  EXPECT_EQ(clicks.clicked(), 3u);
}

// Where nothing picks points, the clicks come a pace apart, each held for the shortest click.
TEST_F(TraceClicksTest, ElsewhereTheClicksComeAPaceApart) {
  TraceClicks clicks(kThree, 200);
  PollUntil(clicks, 1000);
  EXPECT_EQ(out_.text,
            "1:move1,2 1:down 51:up 201:move3,4 201:down 251:up 401:move5,6 401:down 451:up ");
  EXPECT_TRUE(clicks.done());
  // A pace shorter than the shortest click is the shortest click.
  TraceClicks quick(kThree, 0);
  out_ = {};
  PollUntil(quick, 1000);
  EXPECT_EQ(out_.text,
            "1:move1,2 1:down 51:up 101:move3,4 101:down 151:up 201:move5,6 "
            "201:down 251:up ");
}

// A stop lets the button held go up at its time and gives no further click.
TEST_F(TraceClicksTest, AStopEndsTheClicksButLetsTheButtonUp) {
  TraceClicks clicks(kThree, 200);
  PollUntil(clicks, 10);
  clicks.Stop();
  PollUntil(clicks, 1000);
  EXPECT_EQ(out_.text, "1:move1,2 1:down 51:up ");
  EXPECT_TRUE(clicks.done());
  EXPECT_EQ(clicks.clicked(), 1u);
  EXPECT_TRUE(TraceClicks({}, 200).done()) << "no curve, no clicks";
}

// The program gone elsewhere for good (a box that waits for a key) ends the trace.
TEST_F(TraceClicksTest, AProgramThatNeverPicksAgainEndsTheTrace) {
  TraceClicks clicks(kThree, 200);
  now_.command = status::Command::kMeasure;
  PollUntil(clicks, TraceClicks::kMostWaitPolls + 1000);
  EXPECT_TRUE(clicks.done());
  EXPECT_EQ(clicks.clicked(), 0u);
}

// Each pixel's index is its bits of the four planes.
TEST(ScreenIndices, ThePlanesBitsMakeEachPixelsIndex) {
  hw::PcConfig config;
  hw::Pc pc(config, nullptr);
  // Pixel 8 of line 1 (byte 81, its first bit) has index 0b1010; pixel 15 index 0b0101.
  // Plane p holds bits 8p to 8p + 7: bit 7 of planes 1 and 3, bit 0 of planes 0 and 2.
  pc.vga().SetPlanes(81, 0x80018001u);
  const std::vector<uint8_t> pixels = ScreenIndices(pc);
  ASSERT_EQ(pixels.size(), 640u * 480u);
  EXPECT_EQ(pixels[640 + 8], 0b1010);
  EXPECT_EQ(pixels[640 + 15], 0b0101);
  EXPECT_EQ(pixels[640 + 9], 0);
  EXPECT_EQ(pixels[8], 0);
}

}  // namespace
}  // namespace front
