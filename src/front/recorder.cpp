/*
 * Builds the text of a script as the session's events arrive, each event being a wait line for the
 * time since the last one and then its command. All events pass through Line, which keeps that
 * last time in whole milliseconds. The two Alt flags follow what a replay would believe about the
 * Alt key, so that it is held there exactly as long as here.
 */
#include "front/recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "front/script.h"

namespace front {
namespace {

int64_t Milliseconds(double seconds) {
  return std::llround(seconds * 1000.0);
}

std::string SecondsText(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(ms / 1000),
                static_cast<long long>(ms % 1000));
  return text;
}

// A gap as wait lines, a day at most each, as scripts allow.
std::string WaitLines(int64_t ms) {
  // The last line is written even for a gap of 0, as "wait 0.000".
  std::string lines;
  for (; ms > kMostStepMs; ms -= kMostStepMs) lines += "wait " + SecondsText(kMostStepMs) + "\n";
  return lines + "wait " + SecondsText(ms) + "\n";
}

const char* ButtonName(int button) {
  return button == 0 ? "left" : "right";
}

}  // namespace

std::string ClockText(double seconds) {
  // Rounded before the day is taken off, so 86399.9996 s gives "00:00:00.000" and not an hour of
  // 24.
  const int64_t ms = Milliseconds(seconds) % (24 * 3600 * 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld",
                static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return text;
}

Recorder::Recorder(double start_seconds) {
  text_ = "clock " + ClockText(start_seconds) + "\npace 0\n";
}

void Recorder::Line(const std::string& line, double seconds) {
  // Gaps are differences of rounded times since the start, so rounding errors do not add up over a
  // session. A time before the last one counts as equal to it, which keeps the gap from going
  // negative.
  const int64_t ms = std::max(Milliseconds(seconds), last_ms_);
  text_ += WaitLines(ms - last_ms_) + line + "\n";
  last_ms_ = ms;
}

void Recorder::KeepAltHeld(double seconds) {
  if (alt_from_key_ && alt_down_) Line("alt down", seconds);
  alt_from_key_ = false;
}

void Recorder::Key(const BiosKey& key, double seconds) {
  const std::string name = NameOfKey(key);
  // A key without a name is left out; last_ms_ stays, so its gap goes into the next event's wait.
  if (name.empty()) return;
  if (!key.alt) KeepAltHeld(seconds);
  Line("key " + name, seconds);
  alt_from_key_ = key.alt;
}

void Recorder::Import(const std::string& file, const std::string& corners, double seconds) {
  KeepAltHeld(seconds);
  Line("import " + file + " " + corners, seconds);
}

void Recorder::EventEnded(double seconds) {
  last_ms_ = std::max(Milliseconds(seconds), last_ms_);
}

void Recorder::Move(int x, int y, double seconds) {
  KeepAltHeld(seconds);
  Line("move " + std::to_string(x) + " " + std::to_string(y), seconds);
}

void Recorder::Button(int button, bool down, double seconds) {
  KeepAltHeld(seconds);
  Line(std::string(down ? "press " : "release ") + ButtonName(button), seconds);
}

void Recorder::Alt(bool down, double seconds) {
  // This line states Alt itself, so KeepAltHeld has nothing left to repeat.
  alt_from_key_ = false;
  alt_down_ = down;
  Line(down ? "alt down" : "alt up", seconds);
}

std::string Recorder::Finish(double seconds) {
  const int64_t ms = std::max(Milliseconds(seconds), last_ms_);
  return text_ + WaitLines(ms - last_ms_);
}

bool WriteRecording(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing writes out what is still buffered, so the check below also catches a disk that filled
  // up at the end.
  out.close();
  if (!out) {
    std::cerr << "grafmess: cannot write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace front
