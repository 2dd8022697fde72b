/*
 * Plays small scripts through a host onto a real machine and checks what keyboard, mouse, screen
 * and clock show at given program times. Start parses the text, gives the script to the host and
 * builds the Pc on that host, so it has to come before PollUntil, which steps the clock poll by
 * poll. Between steps a test looks just before and just at the moment an event is due. Without a
 * pace line the first event is due at 500 ms and each further one 500 ms later.
 */
#include "front/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "front/png.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"

namespace front {
namespace {

class HeadlessHostTest : public testing::Test {
 protected:
  void Start(const std::string& text) {
    std::string error;
    auto script = ParseScript(text, "t.txt", error);
    ASSERT_TRUE(script) << error;
    host_ = std::make_unique<HeadlessHost>(std::move(*script));
    config_.folder = folder_;
    pc_ = std::make_unique<hw::Pc>(config_, host_.get());
  }
  // Polls until the clock shows `ms`.
  void PollUntil(int64_t ms) {
    while (host_->now_ms() < ms) host_->Poll(*pc_);
  }
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("front_host_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder carries the test's name, so tests of one run do not meet in it.
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // The Pc was given this folder in its config, so it goes before the folder does.
    pc_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
  hw::PcConfig config_;
  // Declared before pc_ and so destroyed after it: the Pc was handed a raw pointer to this host.
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<hw::Pc> pc_;
};

TEST_F(HeadlessHostTest, EachPollIsOneMillisecond) {
  Start("");
  PollUntil(250);
  EXPECT_DOUBLE_EQ(host_->ElapsedSeconds(), 0.25);
}

TEST_F(HeadlessHostTest, KeysArriveInTheBufferAtTheirTimes) {
  Start("key a\nkey Enter\nkey F1\n");
  PollUntil(499);
  EXPECT_TRUE(pc_->keyboard().empty());
  PollUntil(500);
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "a");
  EXPECT_TRUE(pc_->keyboard().empty());
  PollUntil(1500);
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "\r");
  // F1 has no character: a zero byte, then scan code 0x3B. The length is given because a plain C
  // string would end at the zero.
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), std::string("\0\x3B", 2));
}

TEST_F(HeadlessHostTest, AltLetterHoldsAltUntilTheNextEvent) {
  Start("key Alt+D\nmove 5 6\n");
  PollUntil(500);
  EXPECT_TRUE(pc_->keyboard().alt_down());
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), std::string("\0\x20", 2));
  PollUntil(999);
  EXPECT_TRUE(pc_->keyboard().alt_down());
  PollUntil(1000);
  EXPECT_FALSE(pc_->keyboard().alt_down());
}

TEST_F(HeadlessHostTest, ClickMovesPressesAndReleasesFiftyMillisecondsLater) {
  Start("click right 100 150\n");  // within the text screen's range
  PollUntil(500);
  EXPECT_EQ(pc_->mouse().x(), 100);
  EXPECT_EQ(pc_->mouse().y(), 150);
  EXPECT_EQ(pc_->mouse().buttons(), 2);
  PollUntil(549);
  EXPECT_EQ(pc_->mouse().buttons(), 2);
  PollUntil(550);
  EXPECT_EQ(pc_->mouse().buttons(), 0);
}

TEST_F(HeadlessHostTest, RunsFiveSecondsPastTheScriptThenEndsWithTheEndingStatus) {
  Start("key a\nwait 1\n");
  // The key falls at 500 and the wait moves the script's end to 1500; this stops one poll short of
  // the run's end at 6500.
  PollUntil(1500 + HeadlessHost::kRunOutMs - 1);
  pc_->SetEndingStatus(hw::kExitErrorEnd);
  try {
    host_->Poll(*pc_);
    FAIL() << "the run went on";
  } catch (const hw::ProgramExit& exit) {
    EXPECT_EQ(exit.status, hw::kExitErrorEnd);
    EXPECT_EQ(host_->now_ms(), 6500);
  }
}

TEST_F(HeadlessHostTest, ShotWritesTheScreenAsItIsThen) {
  const auto file = folder_ / "shot.png";
  // The second shot names a folder that was not made, so it fails when it falls due at 1000, not
  // while the script is parsed.
  Start("shot " + file.string() + "\nshot " + (folder_ / "no" / "such.png").string() + "\n");
  PollUntil(500);
  hw::Frame frame, expected;
  std::string error;
  ASSERT_TRUE(ReadPng(file, frame, error)) << error;
  pc_->Render(expected);
  EXPECT_EQ(frame.width, expected.width);
  EXPECT_EQ(frame.height, expected.height);
  EXPECT_EQ(frame.rgb, expected.rgb);
  EXPECT_FALSE(host_->output_failed());
  PollUntil(1000);
  EXPECT_TRUE(host_->output_failed());
}

}  // namespace
}  // namespace front
