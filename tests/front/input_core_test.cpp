/*
 * Feeds input events straight into the core that stands between a host and the machine, and checks
 * what reaches the driver, in what order and after how many polls. Take delivers an event at once
 * or queues it, answering false for the release and the key that have to wait; Hold queues
 * outright; DeliverHeld hands out what has become due and says how many. Time passes here only
 * through the core's clock, so a test that expects a held event must call Poll before DeliverHeld.
 * The owner stub supplies the picture's place and logs every callback.
 */
#include "front/input_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/recorder.h"
#include "front/window_display.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"

namespace front {
namespace {

// A host that shows the picture in `area` and keeps what the core handed back.
class TestOwner : public InputCore::Owner {
 public:
  PictureArea Area() override { return area; }
  void OwnInput(hw::Pc&, int own) override { owned.push_back(own); }
  void Delivered(hw::Pc& pc, const InputEvent& event) override {
    delivered.push_back(event.kind);
    // The machine takes the input after the host has seen it: a button is not down yet.
    if (event.kind == InputEvent::Kind::kButton) buttons_before.push_back(pc.mouse().buttons());
  }

  PictureArea area{0, 0, 640, 480};
  // The numbers of the host's own events, in the order the core handed them back.
  std::vector<int> owned;
  std::vector<InputEvent::Kind> delivered;
  // The driver's button bits as they stood when each button event was announced, which shows the
  // order of callback and delivery.
  std::vector<int> buttons_before;
};

class InputCoreTest : public testing::Test {
 protected:
  // The default lets the framework build the fixture without arguments, while a derived fixture
  // can pass false. The core takes owner_ by name here, which is why owner_ is declared before
  // core_.
  explicit InputCoreTest(bool coalesce = true) : core_(owner_, coalesce) { core_.Start(0); }

  // One poll of program time.
  void Poll() { core_.clock().Poll(0); }
  // Only the frame's size is set; telling the core of a rendered frame is how it learns the mode's
  // pixels.
  void ModeSize(int w, int h) {
    hw::Frame frame;
    frame.width = w;
    frame.height = h;
    core_.Rendered(pc_, frame);
  }

  TestOwner owner_;
  hw::Pc pc_{hw::PcConfig{}, nullptr};
  InputCore core_;
};

// One mouse position in host units, the picture's place on the host, and the mode pixel it must
// become.
struct MappingCase {
  const char* name;
  int mode_w, mode_h;
  PictureArea area;
  int x, y;            // host units
  int mode_x, mode_y;  // where the driver gets it
};

class InputCoreMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(InputCoreMapping, HostUnitsBecomeTheModesPixels) {
  const MappingCase& c = GetParam();
  TestOwner owner;
  owner.area = c.area;
  hw::Pc pc{hw::PcConfig{}, nullptr};
  // Without coalescing a move goes through at once, so the position can be read right after Take.
  InputCore core(owner, false);
  hw::Frame frame;
  frame.width = c.mode_w;
  frame.height = c.mode_h;
  core.Rendered(pc, frame);
  core.Take(pc, InputEvent::Move(c.x, c.y));
  EXPECT_EQ(core.mouse_x(), c.mode_x);
  EXPECT_EQ(core.mouse_y(), c.mode_y);
}

// The offset is subtracted, the rest scaled by mode size over area size and rounded down, then
// kept inside the mode. In Mcga, x is 3 * 320 / 640 = 1.5, so 1, and y is 5 * 200 / 480 = 2.08, so
// 2. In LeftOfIt, y is 700 - 144 = 556, below a picture 480 high, so it becomes the last row, 479.
INSTANTIATE_TEST_SUITE_P(
    Modes, InputCoreMapping,
    testing::Values(
        MappingCase{"Vga", 640, 480, {0, 0, 1280, 960}, 1279, 959, 639, 479},
        MappingCase{"Ega", 640, 350, {0, 0, 1280, 960}, 640, 480, 320, 175},
        MappingCase{"Cga", 640, 200, {0, 0, 640, 480}, 639, 479, 639, 199},
        MappingCase{"Mcga", 320, 200, {0, 0, 640, 480}, 3, 5, 1, 2},
        MappingCase{"Text", 640, 400, {0, 0, 640, 480}, 320, 240, 320, 200},
        // A letterboxed picture: the offset comes off first; outside it, the nearest edge.
        MappingCase{"Offset", 640, 480, {192, 144, 640, 480}, 192, 144, 0, 0},
        MappingCase{"LeftOfIt", 640, 480, {192, 144, 640, 480}, 0, 700, 0, 479},
        MappingCase{"RightOfIt", 320, 200, {0, 0, 640, 480}, 5000, -20, 319, 0}),
    [](const testing::TestParamInfo<MappingCase>& param) { return std::string(param.param.name); });

TEST_F(InputCoreTest, AKeyGoesIntoTheBufferWithAltForAnAltKey) {
  core_.Take(pc_, InputEvent::Key(*KeyFromName("Up")));
  EXPECT_EQ(pc_.keyboard().TakeKeyString(), std::string("\0\x48", 2));
  EXPECT_FALSE(pc_.keyboard().alt_down());
  // The Alt key's event leaves Alt down by itself; it takes a separate Alt event to lift it.
  core_.Take(pc_, InputEvent::Key(*KeyFromName("Alt+D")));
  EXPECT_TRUE(pc_.keyboard().alt_down());
  EXPECT_EQ(pc_.keyboard().TakeKeyString(), std::string("\0\x20", 2));
  core_.Take(pc_, InputEvent::Alt(false));
  EXPECT_FALSE(pc_.keyboard().alt_down());
}

TEST_F(InputCoreTest, AClickInOneGoKeepsTheButtonDownForTheShortestClick) {
  core_.Take(pc_, InputEvent::Button(0, true, 10, 10));
  EXPECT_EQ(pc_.mouse().buttons(), 1);
  // The release and the key behind it wait; the key keeps its place behind the release.
  EXPECT_FALSE(core_.Take(pc_, InputEvent::Button(0, false, 10, 10)));
  EXPECT_FALSE(core_.Take(pc_, InputEvent::Key(*KeyFromName("a"))));
  // One poll fewer than the shortest click: at each of these nothing may come out, not even the
  // key, which could otherwise overtake the release.
  for (int64_t i = 1; i < ShortestClick::kPolls; ++i) {
    Poll();
    EXPECT_EQ(core_.DeliverHeld(pc_), 0) << "poll " << i;
  }
  EXPECT_EQ(pc_.mouse().buttons(), 1);
  EXPECT_TRUE(pc_.keyboard().empty());
  Poll();
  // Both come out in one call: the release is due, and nothing holds the key behind it any longer.
  EXPECT_EQ(core_.DeliverHeld(pc_), 2);
  EXPECT_EQ(pc_.mouse().buttons(), 0);
  EXPECT_EQ(pc_.keyboard().TakeKeyString(), "a");
  // The press was announced with no button down and the release with the left one, bit 0, still
  // down.
  EXPECT_EQ(owner_.buttons_before, (std::vector<int>{0, 1}));
}

TEST_F(InputCoreTest, TheMiddleButtonIsHeldInTurnButNeverPressed) {
  core_.Take(pc_, InputEvent::Button(2, true, 100, 100));
  EXPECT_EQ(pc_.mouse().buttons(), 0);
  // -1 is the position before any move has been delivered.
  EXPECT_EQ(core_.mouse_x(), -1);  // nor does it move the mouse
  EXPECT_TRUE(owner_.delivered.empty());
}

TEST_F(InputCoreTest, DroppingHeldKeysKeepsTheMouse) {
  core_.Take(pc_, InputEvent::Button(1, true, 10, 10));
  core_.Hold(InputEvent::Key(*KeyFromName("x")));
  // An event without a kind set counts as a key here and is dropped with the others.
  core_.Hold(InputEvent{});  // a key the program lacks
  core_.Hold(InputEvent::Button(1, false, 10, 10));
  core_.DropHeldKeys();
  // The release is still bound by the shortest click, so the polls have to pass before it can come
  // out.
  for (int64_t i = 0; i < ShortestClick::kPolls; ++i) Poll();
  EXPECT_EQ(core_.DeliverHeld(pc_), 1);
  EXPECT_TRUE(pc_.keyboard().empty());
  EXPECT_EQ(pc_.mouse().buttons(), 0);
}

TEST_F(InputCoreTest, OwnInputWaitsItsTurn) {
  core_.Take(pc_, InputEvent::Button(0, true, 0, 0));
  core_.Take(pc_, InputEvent::Button(0, false, 0, 0));
  // The held release is in front, so the host's own event queues behind it instead of being handed
  // back at once.
  core_.Take(pc_, InputEvent::Own(7));
  EXPECT_TRUE(owner_.owned.empty());
  for (int64_t i = 0; i < ShortestClick::kPolls; ++i) Poll();
  core_.DeliverHeld(pc_);
  EXPECT_EQ(owner_.owned, std::vector<int>{7});
}

// Moves that come in a burst reach the driver, and the recording, as the last one; a key or a
// button takes the move before it along first.
TEST_F(InputCoreTest, ABurstOfMovesReachesTheDriverAsItsLast) {
  Recorder recorder(0);
  core_.Record(&recorder);
  core_.Take(pc_, InputEvent::Move(10, 10));
  core_.Take(pc_, InputEvent::Move(20, 30));
  // Both moves are still waiting: neither has reached the driver.
  EXPECT_EQ(core_.mouse_x(), -1);
  Poll();
  core_.Take(pc_, InputEvent::Move(40, 50));
  // The key forces the waiting move out first, so the driver is at 40, 50 before the key is in the
  // buffer.
  core_.Take(pc_, InputEvent::Key(*KeyFromName("Enter")));
  EXPECT_EQ(pc_.mouse().x(), 40);
  EXPECT_EQ(pc_.mouse().y(), 50);
  core_.FlushMove(pc_);  // nothing waits
  const std::string script = recorder.Finish(core_.clock().seconds());
  EXPECT_EQ(script.find("move 10 10"), std::string::npos) << script;
  EXPECT_NE(script.find("move 40 50\n"), std::string::npos) << script;
  EXPECT_LT(script.find("move 40 50"), script.find("key Enter")) << script;
}

// The same fixture with moves passed on one by one.
class InputCoreUncoalesced : public InputCoreTest {
 protected:
  InputCoreUncoalesced() : InputCoreTest(false) {}
};

TEST_F(InputCoreUncoalesced, EveryMoveReachesTheDriverAtOnce) {
  core_.Take(pc_, InputEvent::Move(10, 10));
  EXPECT_EQ(pc_.mouse().x(), 10);
  core_.Take(pc_, InputEvent::Move(20, 30));
  EXPECT_EQ(pc_.mouse().x(), 20);
  EXPECT_EQ(pc_.mouse().y(), 30);
}

TEST_F(InputCoreTest, TheScreenCountsAsChangedUntilItIsRendered) {
  // Nothing has been rendered yet, so the screen counts as changed even though the machine has
  // done nothing.
  EXPECT_TRUE(core_.ScreenChanged(pc_));
  ModeSize(640, 480);
  EXPECT_FALSE(core_.ScreenChanged(pc_));
  core_.Start(0);  // a new run presents anew
  EXPECT_TRUE(core_.ScreenChanged(pc_));
}

// The window's keys and the script's names meet in one table.
TEST(KeyOfWindowKey, IsTheKeyOfItsScriptName) {
  const std::vector<std::pair<WindowKey, const char*>> named{
      {WindowKey::kEnter, "Enter"},
      {WindowKey::kEsc, "Esc"},
      {WindowKey::kBackspace, "Backspace"},
      {WindowKey::kTab, "Tab"},
      {WindowKey::kUp, "Up"},
      {WindowKey::kDown, "Down"},
      {WindowKey::kLeft, "Left"},
      {WindowKey::kRight, "Right"},
      {WindowKey::kHome, "Home"},
      {WindowKey::kEnd, "End"},
      {WindowKey::kPgUp, "PgUp"},
      {WindowKey::kPgDn, "PgDn"},
      {WindowKey::kIns, "Ins"},
      {WindowKey::kDel, "Del"},
      {WindowKey::kF1, "F1"},
      {WindowKey::kF5, "F5"},
      {WindowKey::kF10, "F10"},
  };
  for (const auto& [key, name] : named) EXPECT_EQ(KeyOfWindowKey(key), KeyFromName(name)) << name;
  // These have no keystroke to give, so the answer must be empty rather than some default key.
  for (WindowKey key : {WindowKey::kF11, WindowKey::kF12, WindowKey::kLeftAlt,
                        WindowKey::kLetterOrDigit, WindowKey::kOther}) {
    EXPECT_FALSE(KeyOfWindowKey(key)) << static_cast<int>(key);
  }
}

}  // namespace
}  // namespace front
