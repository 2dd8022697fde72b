// The trace in the window, on a fake window system: F11 and the panel's button arm it, the
// next click on the picture starts it and is not the program's, its clicks reach the mouse
// driver as a pick waits for them, with program time running free; Esc stops it. The panel's
// other button puts the points table on the clipboard.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fake_display.h"
#include "front/table_copy.h"
#include "front/window_host.h"
#include "front/window_panel.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"
#include "status/status.h"
#include "support/temp_folder.h"
#include "window_events.h"

namespace front {
namespace {

using Type = WindowEvent::Type;

class WindowTraceTest : public testing::Test {
 protected:
  // Scale 1 with the panel: the picture at 0..639, the panel right of it.
  virtual WindowSettings Settings() const { return WindowSettings{1, false, "", 0, true, ""}; }

  void SetUp() override {
    folder_ = test::MakeTempFolder("window_trace_");
    auto owned = std::make_unique<FakeDisplay>(WindowSize{1024, 720});
    display_ = owned.get();
    std::string error;
    host_ = WindowHost::Open(std::move(owned), Settings(), error);
    ASSERT_TRUE(host_) << error;
    config_.folder = folder_;
    pc_ = std::make_unique<hw::Pc>(config_, host_.get());
    scope_.emplace(*pc_);
    // No program runs here: the status is the test's to set, from a fresh record.
    status::ResetModuleState();
    hw::Regs regs;
    regs.ax = 0x12;
    pc_->Int10(regs);
  }
  void TearDown() override {
    scope_.reset();
    pc_.reset();
    std::filesystem::remove_all(folder_);
  }

  void SetPixel(int x, int y, int colour) {
    const auto offset = static_cast<uint16_t>(y * 80 + x / 8);
    const uint32_t bit = 0x80u >> (x % 8);
    uint32_t planes = pc_->vga().Planes(offset);
    for (int plane = 0; plane < 4; ++plane) {
      const uint32_t mask = bit << (8 * plane);
      planes = (colour >> plane) & 1 ? planes | mask : planes & ~mask;
    }
    pc_->vga().SetPlanes(offset, planes);
  }
  // A white picture with a red line from (100, 200) to (300, 200), two pixels thick.
  void DrawLine() {
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x)
        SetPixel(x, y, y >= 200 && y <= 201 && x >= 100 && x <= 300 ? 4 : 15);
    }
  }
  // The window pumps its events once a millisecond of real time: a trace's polls, which do
  // not wait for real time, may be many more before it does.
  // F11, then a left click at (x, y): the trace that click starts.
  void TraceFrom(int x, int y) {
    PushAndPoll(KeyDown(WindowKey::kF11));
    PushAndPoll(ButtonEvent(true, 0, x, y));
    PushAndPoll(ButtonEvent(false, 0, x, y));
  }
  void PushAndPoll(const WindowEvent& event) {
    display_->events.push_back(event);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!display_->events.empty() && std::chrono::steady_clock::now() < deadline) {
      host_->Poll(*pc_);
    }
    ASSERT_TRUE(display_->events.empty()) << "the window never took its events";
  }
  void PollFor(int polls) {
    for (int i = 0; i < polls; ++i) host_->Poll(*pc_);
  }
  // Presses of the left button the driver counted, and where the last one was.
  hw::Regs Presses() {
    hw::Regs regs;
    regs.ax = 5;
    pc_->Int33(regs);
    return regs;
  }
  // A point pick waits, as "Messen" has one up.
  void PickWaits(bool waiting) {
    status::Writable().command = status::Command::kMeasure;
    status::Writable().pick = waiting ? status::Pick::kMeasuring : status::Pick::kNone;
  }
  // The panel's button, in window units.
  void ClickPanel(int panel_y) {
    PushAndPoll(ButtonEvent(true, 0, 640 + 20, panel_y + 5));
    PushAndPoll(ButtonEvent(false, 0, 640 + 20, panel_y + 5));
  }

  std::filesystem::path folder_;
  FakeDisplay* display_ = nullptr;
  hw::PcConfig config_;
  std::unique_ptr<WindowHost> host_;
  std::unique_ptr<hw::Pc> pc_;
  std::optional<hw::MachineScope> scope_;
};

TEST_F(WindowTraceTest, F11ArmsAndTheNextClickOnThePictureStartsTheTrace) {
  DrawLine();
  PickWaits(true);
  PushAndPoll(KeyDown(WindowKey::kF11));
  EXPECT_TRUE(host_->trace_armed());
  EXPECT_TRUE(pc_->keyboard().empty()) << "F11 reached the program";
  PushAndPoll(ButtonEvent(true, 0, 200, 202));
  PushAndPoll(ButtonEvent(false, 0, 200, 202));
  EXPECT_FALSE(host_->trace_armed());
  ASSERT_TRUE(host_->tracing());
  // The trace's first click, at the line's left end and its centre; the person's click on the
  // picture never reached the driver.
  const hw::Regs first = Presses();
  EXPECT_EQ(first.bx, 1);
  EXPECT_NEAR(first.cx, 100, 1);
  EXPECT_NEAR(first.dx, 200.5, 0.5);
  // Nothing more until the pick took it and the next pick waits; program time runs free,
  // never waiting for real time.
  display_->waits.clear();
  PickWaits(false);
  ++status::Writable().points_taken;
  PollFor(2000);
  EXPECT_EQ(Presses().bx, 0);
  EXPECT_TRUE(display_->waits.empty()) << "the window held the trace to real time";
  PickWaits(true);
  PollFor(5);
  const hw::Regs second = Presses();
  EXPECT_EQ(second.bx, 1);
  EXPECT_NEAR(second.cx, 105, 1);
  // Esc stops it and is not the program's; the click held goes up.
  PushAndPoll(KeyDown(WindowKey::kEsc));
  EXPECT_TRUE(pc_->keyboard().empty()) << "Esc reached the program";
  ++status::Writable().points_taken;
  PollFor(200);
  EXPECT_FALSE(host_->tracing());
  EXPECT_EQ(pc_->mouse().buttons() & 1, 0);
  PollFor(2000);
  EXPECT_EQ(Presses().bx, 0) << "a click after Esc";
}

// The person's hand on the mouse moves it while the trace clicks: the window takes that motion
// in the same poll as the trace's press, and the pick, which reads where the mouse is once it
// sees the button down, would take the person's pointer for the curve's point.
TEST_F(WindowTraceTest, ThePersonsMotionDuringATraceDoesNotMoveItsClicks) {
  DrawLine();
  PickWaits(true);
  TraceFrom(200, 202);
  ASSERT_TRUE(host_->tracing());
  for (int point = 0; point < 3; ++point) {
    PickWaits(false);
    ++status::Writable().points_taken;
    PollFor(100);
    ASSERT_EQ(pc_->mouse().buttons() & 1, 0);
    // The next pick waits and the hand moves; the window's next look at its events is due.
    PickWaits(true);
    WindowEvent motion;
    motion.type = Type::kMotion;
    motion.x = 400 + point;
    motion.y = 400;
    display_->events.push_back(motion);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    host_->Poll(*pc_);
    ASSERT_EQ(pc_->mouse().buttons() & 1, 1) << "point " << point;
    EXPECT_NEAR(pc_->mouse().x(), 105 + 5 * point, 1) << "point " << point;
    EXPECT_NEAR(pc_->mouse().y(), 200.5, 0.5) << "point " << point;
  }
}

// Esc held down to stop a trace goes on repeating once the trace has stopped: the repeats were
// the stop's, and would otherwise end the measuring run and open its save dialog.
TEST_F(WindowTraceTest, AnEscHeldToStopATraceRepeatsNothingIntoTheProgram) {
  DrawLine();
  PickWaits(true);
  TraceFrom(200, 202);
  ASSERT_TRUE(host_->tracing());
  PushAndPoll(KeyDown(WindowKey::kEsc));
  ++status::Writable().points_taken;
  PollFor(200);
  ASSERT_FALSE(host_->tracing());
  WindowEvent repeat = KeyDown(WindowKey::kEsc);
  repeat.repeat = true;
  PushAndPoll(repeat);
  PushAndPoll(repeat);
  EXPECT_TRUE(pc_->keyboard().empty()) << "the held Esc repeated into the program";
  // Let go and pressed again, it is the program's.
  WindowEvent up = KeyDown(WindowKey::kEsc);
  up.type = Type::kKeyUp;
  PushAndPoll(up);
  PushAndPoll(KeyDown(WindowKey::kEsc));
  PollFor(5);
  EXPECT_FALSE(pc_->keyboard().empty());
}

TEST_F(WindowTraceTest, ThePanelsButtonArmsTheTraceAndItsClickIsTheWindows) {
  ClickPanel(kTraceButtonY);
  EXPECT_TRUE(host_->trace_armed());
  EXPECT_EQ(Presses().bx, 0) << "the button's click reached the program";
  ClickPanel(kTraceButtonY);
  EXPECT_FALSE(host_->trace_armed()) << "a second press disarms";
  // Armed, a click on the background traces nothing and is not the program's either.
  TraceFrom(50, 50);
  PollFor(200);
  EXPECT_FALSE(host_->tracing());
  EXPECT_EQ(Presses().bx, 0);
}

TEST_F(WindowTraceTest, CopyPutsTheTableOnTheClipboardWithTabs) {
  std::ofstream(folder_ / "TABELLE.TMP", std::ios::binary)
      << " 1  5  50 \r\n 2 -1.5  .25 \r\n 12  1.234568E+07  3 \r\n";
  ClickPanel(kCopyButtonY);
  ASSERT_TRUE(display_->clipboard);
  EXPECT_EQ(*display_->clipboard, "1\t5\t50\n2\t-1.5\t.25\n12\t1.234568E+07\t3\n");
  EXPECT_EQ(Presses().bx, 0);
}

class RecordedTraceTest : public WindowTraceTest {
 protected:
  WindowSettings Settings() const override {
    return WindowSettings{1, false, (folder_ / "session.txt").string(), 0, true, ""};
  }
};

// A recording holds the clicks the trace gave, as a person's, and neither F11 nor the click
// that started it: a replay needs no tracer.
TEST_F(RecordedTraceTest, TheRecordingHoldsTheTracesClicks) {
  DrawLine();
  PickWaits(true);
  TraceFrom(200, 202);
  PickWaits(false);
  ++status::Writable().points_taken;
  PollFor(100);
  PickWaits(true);
  PollFor(5);
  PushAndPoll(KeyDown(WindowKey::kEsc));
  ++status::Writable().points_taken;
  PollFor(100);
  ASSERT_FALSE(host_->tracing());
  ASSERT_TRUE(host_->FinishRecording());
  std::ifstream in(folder_ / "session.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("wait ") && !line.starts_with("clock ") && line != "pace 0") {
      lines.push_back(line);
    }
  }
  const std::vector<std::string> expected{"move 100 200", "press left", "release left",
                                          "move 105 201", "press left", "release left"};
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace front
