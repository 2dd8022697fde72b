#include "front/recorder.h"

#include <gtest/gtest.h>

#include "front/script.h"

namespace front {
namespace {

TEST(Recorder, WritesClockPaceAndTheRealGaps) {
  Recorder recorder(9 * 3600 + 0.5);
  recorder.Key(*KeyFromName("Right"), 1.2);
  // Only 0.4 ms after the key before, which the millisecond steps of a script show as a wait of
  // 0.000.
  recorder.Key(*KeyFromName(" "), 1.2004);
  recorder.Move(10, 20, 2.0);
  recorder.Button(1, true, 2.5);
  recorder.Button(1, false, 2.55);
  // Pace 0 leaves the waits as the only source of time. The last one, 4.0 - 2.55 = 1.450, keeps
  // the idle time after the final event.
  EXPECT_EQ(recorder.Finish(4.0),
            "clock 09:00:00.500\npace 0\n"
            "wait 1.200\nkey Right\n"
            "wait 0.000\nkey  \n"
            "wait 0.800\nmove 10 20\n"
            "wait 0.500\npress right\n"
            "wait 0.050\nrelease right\n"
            "wait 1.450\n");
}

// The wait after an import counts from the choice's last key, as the replay's next event does.
TEST(Recorder, AnImportIsOneLineAndTheNextWaitFollowsItsEnd) {
  Recorder recorder(0);
  recorder.Import("/home/a/my chart.png", "whole", 1.0);
  recorder.EventEnded(3.5);
  recorder.Key(*KeyFromName("Esc"), 4.0);
  const std::string text = recorder.Finish(4.0);
  EXPECT_EQ(text,
            "clock 00:00:00.000\npace 0\n"
            "wait 1.000\nimport /home/a/my chart.png whole\n"
            "wait 0.500\nkey Esc\n"
            "wait 0.000\n");
  std::string error;
  const auto script = ParseScript(text, "rec.txt", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->imports.at(0).file, "/home/a/my chart.png");
  EXPECT_EQ(script->imports.at(0).corners.word, ImportOptions::Corners::kWhole);
}

// A window left alone for longer than one wait may ask still replays.
TEST(Recorder, GapsLongerThanADayBecomeSeveralWaits) {
  Recorder recorder(0);
  // Two and a half days are split into 86400 + 86400 + 43200 seconds.
  recorder.Key(*KeyFromName("a"), 2.5 * 86400);
  const std::string text = recorder.Finish(3 * 86400);
  EXPECT_EQ(text,
            "clock 00:00:00.000\npace 0\n"
            "wait 86400.000\nwait 86400.000\nwait 43200.000\nkey a\n"
            "wait 43200.000\n");
  std::string error;
  const auto script = ParseScript(text, "rec.txt", error);
  ASSERT_TRUE(script) << error;
  // 2.5 * 86400 seconds are 216,000,000 ms.
  EXPECT_EQ(script->events.at(0).time_ms, 216'000'000);
  EXPECT_EQ(script->end_ms, 259'200'000);
}

// The recording read back gives the events at the times they were delivered.
TEST(Recorder, ReadBackGivesTheSameEventsAtTheSameTimes) {
  Recorder recorder(12 * 3600);
  recorder.Key(*KeyFromName("ä"), 0.25);
  recorder.Alt(true, 1.0);
  recorder.Key(*KeyFromName("Alt+D"), 1.1);
  recorder.Key(*KeyFromName("Alt+2"), 1.2);
  // Alt is still held at the move: the replay must hold it too.
  recorder.Move(3, 4, 1.5);
  recorder.Alt(false, 1.7);
  std::string error;
  const auto script = ParseScript(recorder.Finish(2.0), "rec.txt", error);
  ASSERT_TRUE(script) << error;
  EXPECT_DOUBLE_EQ(*script->clock_seconds, 12 * 3600);
  EXPECT_EQ(script->end_ms, 2000);

  // Alt state after each instant of the replay.
  std::vector<std::pair<int64_t, bool>> alt;
  bool down = false;
  for (const ScriptEvent& e : script->events) {
    if (e.kind == ScriptEvent::Kind::kAlt) down = e.down;
    // A key with Alt presses Alt by itself in a script, without an Alt event of its own.
    if (e.kind == ScriptEvent::Kind::kKey && e.key.alt) down = true;
    // Events at the same millisecond count as one instant and the last state wins, so a release
    // followed at once by a new press does not appear as a gap.
    if (!alt.empty() && alt.back().first == e.time_ms) {
      alt.back().second = down;
    } else {
      alt.emplace_back(e.time_ms, down);
    }
  }
  const std::vector<std::pair<int64_t, bool>> expected{{250, false}, {1000, true}, {1100, true},
                                                       {1200, true}, {1500, true}, {1700, false}};
  EXPECT_EQ(alt, expected);
  EXPECT_EQ(script->events.front().key, (BiosKey{0x84, 0x28}));
}

TEST(Recorder, ClockText) {
  EXPECT_EQ(ClockText(0), "00:00:00.000");
  // A double cannot hold 86399.999 exactly, yet the text must still end in .999.
  EXPECT_EQ(ClockText(23 * 3600 + 59 * 60 + 59.999), "23:59:59.999");
}

}  // namespace
}  // namespace front
