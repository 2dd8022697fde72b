// A host for unit tests: a virtual clock that every poll advances by 1 ms, a queue of input
// events delivered one per poll (or paced, see Options), and counters of what the machine
// asked of its front end.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "hw/keyboard.h"
#include "hw/mouse_driver.h"
#include "hw/pc.h"
#include "shell/program_state.h"

namespace test {

// Thrown from a poll past the host's poll limit: a wait that never ends becomes a failure.
struct TooManyPolls : std::runtime_error {
  TooManyPolls() : std::runtime_error("the program never stopped waiting") {}
};

class TestHost : public hw::Host {
 public:
  using Event = std::function<void(hw::Pc&)>;

  struct Options {
    // Queued events come this far apart, the first one gap after the start, as a script
    // delivers keystrokes; 0: one at every poll.
    int64_t event_gap_ms = 0;
    // Holds the next queued event back while the keyboard buffer still holds keys.
    bool wait_for_empty_keyboard = false;
    // Polls after which the host throws TooManyPolls; 0: no limit.
    int poll_limit = 0;
  };

  TestHost() = default;
  explicit TestHost(Options options) : options_(options), next_event_ms_(options.event_gap_ms) {}

  void Poll(hw::Pc& pc) override {
    elapsed_ms_ += step_ms_;
    ++polls_;
    if (options_.poll_limit > 0 && polls_ > options_.poll_limit) throw TooManyPolls{};
    if (EventDue(pc)) {
      Event event = std::move(events_.front());
      events_.pop_front();
      next_event_ms_ = elapsed_ms_ + options_.event_gap_ms;
      event(pc);
    }
    if (on_poll_) on_poll_(pc);
  }
  double ElapsedSeconds() override { return static_cast<double>(elapsed_ms_) / 1000.0; }
  void Bell() override { ++bells_; }
  // A companion program runs in text mode; the mode it found is noted.
  void ProgramStarting(hw::Pc& pc) override {
    ++programs_started_;
    program_modes_.push_back(pc.video_mode());
  }
  void ProgramEnded(hw::Pc&) override { ++programs_ended_; }

  // ---- The clock ----
  void Advance(double seconds) { elapsed_ms_ += static_cast<int64_t>(seconds * 1000.0 + 0.5); }
  void SetStepMs(int64_t ms) { step_ms_ = ms; }
  int64_t elapsed_ms() const { return elapsed_ms_; }

  // ---- Input delivered at the following polls, one event per poll ----
  void Then(Event event) { events_.push_back(std::move(event)); }
  void ThenKey(char c) {
    Then([c](hw::Pc& pc) { PushKey(pc, c); });
  }
  void ThenText(std::string_view text) {
    for (char c : text) ThenKey(c);
  }
  // A key with the ASCII and scan code given.
  void ThenKeyCode(uint8_t ascii, uint8_t scan) {
    Then([ascii, scan](hw::Pc& pc) { pc.keyboard().Push(ascii, scan); });
  }
  void ThenScan(uint8_t scan) {
    Then([scan](hw::Pc& pc) { PushScan(pc, scan); });
  }
  void ThenMouse(int x, int y) {
    Then([x, y](hw::Pc& pc) { pc.mouse().HostMove(x, y); });
  }
  void ThenButton(int button, bool down) {
    Then([button, down](hw::Pc& pc) { pc.mouse().HostButton(button, down); });
  }
  // A press and a release at (x, y), on three polls.
  void ThenClick(int x, int y, int button = 0) {
    ThenMouse(x, y);
    ThenButton(button, true);
    ThenButton(button, false);
  }
  // Runs at every poll, after the queued event (e.g. to end a wait that never ends).
  void OnPoll(Event event) { on_poll_ = std::move(event); }
  bool events_pending() const { return !events_.empty(); }

  // ---- Immediate input ----
  // A character key as the BIOS stores it (Enter 0Dh, Esc 1Bh, Backspace 08h, Tab 09h).
  static void PushKey(hw::Pc& pc, char c) {
    const auto ascii = static_cast<uint8_t>(c);
    uint8_t scan = hw::scan::OfCharacter(c);
    switch (ascii) {
      case 0x0D:
        scan = hw::scan::kEnter;
        break;
      case 0x1B:
        scan = hw::scan::kEscape;
        break;
      case 0x08:
        scan = hw::scan::kBackspace;
        break;
      case 0x09:
        scan = hw::scan::kTab;
        break;
      case ' ':
        scan = hw::scan::kSpace;
        break;
      default:
        break;
    }
    pc.keyboard().Push(ascii, scan);
  }
  // An extended key (arrows, F1, ...): ASCII 0 and its scan code.
  static void PushScan(hw::Pc& pc, uint8_t scan) { pc.keyboard().Push(0, scan); }

  int polls() const { return polls_; }
  int bells() const { return bells_; }
  int programs_started() const { return programs_started_; }
  int programs_ended() const { return programs_ended_; }
  // The video mode at each start of a companion program.
  const std::vector<int>& program_modes() const { return program_modes_; }

 private:
  bool EventDue(hw::Pc& pc) const {
    if (events_.empty() || elapsed_ms_ < next_event_ms_) return false;
    return !options_.wait_for_empty_keyboard || pc.keyboard().empty();
  }

  Options options_;
  int64_t next_event_ms_ = 0;
  int64_t elapsed_ms_ = 0;
  int64_t step_ms_ = 1;
  std::deque<Event> events_;
  Event on_poll_;
  int polls_ = 0;
  int bells_ = 0;
  int programs_started_ = 0;
  int programs_ended_ = 0;
  std::vector<int> program_modes_;
};

// A fresh machine installed as the one the program sees, for the length of a test, and the
// program's state as a fresh run starts with it.
struct TestMachine {
  explicit TestMachine(hw::PcConfig config = DefaultConfig(), TestHost::Options options = {})
      : host(options), pc(config, &host), scope(pc) {
    shell::ResetProgramState();
  }
  static hw::PcConfig DefaultConfig() {
    hw::PcConfig config;
    config.folder = std::filesystem::temp_directory_path();
    return config;
  }
  TestHost host;
  hw::Pc pc;
  hw::MachineScope scope;
};

}  // namespace test
