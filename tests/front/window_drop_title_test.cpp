// The title a dropped file shows goes back to the window's own after its time, by a deadline
// the window keeps in its own waits: no timer, no thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake_display.h"
#include "front/window_drop.h"
#include "front/window_host.h"

namespace front {
namespace {

using namespace std::chrono_literals;

class DropTitleTest : public testing::Test {
 protected:
  DropTitle::Clock::time_point t0_ = DropTitle::Clock::now();
  FakeDisplay display_;
  DropTitle title_;
};

TEST_F(DropTitleTest, GoesBackAfterItsTimeAndALaterDropKeepsItsFullTime) {
  title_.Show(display_, "first", t0_);
  title_.Check(display_, t0_ + 3s);
  title_.Show(display_, "second", t0_ + 3s);
  title_.Check(display_, t0_ + 4s + 500ms);  // the first drop's time is over, not the second's
  EXPECT_EQ(display_.titles, (std::vector<std::string>{"first", "second"}));
  title_.Check(display_, t0_ + 6999ms);
  EXPECT_EQ(display_.titles.back(), "second");
  title_.Check(display_, t0_ + 7s);
  EXPECT_EQ(display_.titles.back(), kWindowTitle);
  EXPECT_FALSE(title_.pending());
  title_.Check(display_, t0_ + 20s);
  EXPECT_EQ(display_.titles.size(), 3u) << "the title was set again";
}

TEST_F(DropTitleTest, WaitsEndByTheDeadline) {
  EXPECT_EQ(title_.WaitMs(-1, t0_), -1) << "no drop: no limit";
  EXPECT_EQ(title_.WaitMs(250, t0_), 250);
  title_.Show(display_, "dropped", t0_);
  EXPECT_EQ(title_.WaitMs(-1, t0_ + 1s), 3000);
  EXPECT_EQ(title_.WaitMs(250, t0_ + 1s), 250);
  EXPECT_EQ(title_.WaitMs(250, t0_ + 3999500us), 1) << "a wait must not end before the deadline";
  EXPECT_EQ(title_.WaitMs(-1, t0_ + 5s), 0) << "past the deadline";
}

// The window itself, on a display that shows nothing.
TEST(WindowHostDrop, ADropSetsTheTitleAndTheLastWaitStopsAtItsDeadline) {
  auto owned = std::make_unique<FakeDisplay>();
  FakeDisplay& display = *owned;
  std::string error;
  auto host = WindowHost::Open(std::move(owned), WindowSettings{1, false, "", 0, false, ""}, error);
  ASSERT_TRUE(host) << error;
  ASSERT_EQ(display.titles, std::vector<std::string>{kWindowTitle});
  hw::PcConfig config;
  config.folder = std::filesystem::temp_directory_path();
  hw::Pc pc(config, host.get());
  hw::MachineScope scope(pc);

  WindowEvent drop;
  drop.type = WindowEvent::Type::kDrop;
  drop.text = "/nonexistent/notes.txt";
  display.events.push_back(drop);
  for (int i = 0; i < 50 && !display.events.empty(); ++i) host->Poll(pc);
  ASSERT_EQ(display.titles.size(), 2u) << "the drop set no title";
  EXPECT_TRUE(display.titles[1].starts_with("GRAFMESS - notes.txt not imported"))
      << display.titles[1];

  // Waiting for the key that ends the program: the wait is cut at the deadline, and the end
  // of such a wait is no reason to stop waiting.
  display.waits.clear();
  WindowEvent key;
  key.type = WindowEvent::Type::kKeyDown;
  key.key = WindowKey::kEnter;
  display.events = {std::nullopt, key};
  host->WaitForDismiss(pc);
  EXPECT_TRUE(display.events.empty()) << "the wait ended before the key";
  ASSERT_FALSE(display.waits.empty());
  EXPECT_GT(display.waits[0], 0);
  EXPECT_LE(display.waits[0], 4000) << "the wait went past the title's deadline";
}

}  // namespace
}  // namespace front
