#include "front/trace_delivery.h"

#include <algorithm>

#include "front/shortest_click.h"
#include "hw/vga.h"

namespace front {
namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kBytesPerLine = kWidth / 8;

}  // namespace

// The four planes' bits of each pixel make its index, as the attribute controller reads them.
std::vector<uint8_t> ScreenIndices(hw::Pc& pc) {
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  const hw::Vga& vga = pc.vga();
  for (int y = 0; y < kHeight; ++y) {
    for (int byte = 0; byte < kBytesPerLine; ++byte) {
      const uint32_t planes = vga.Planes(static_cast<uint16_t>(y * kBytesPerLine + byte));
      for (int bit = 0; bit < 8; ++bit) {
        const int shift = 7 - bit;
        uint8_t index = 0;
        for (int plane = 0; plane < 4; ++plane) {
          index |= static_cast<uint8_t>(((planes >> (8 * plane + shift)) & 1u) << plane);
        }
        pixels[static_cast<size_t>(y) * kWidth + byte * 8 + bit] = index;
      }
    }
  }
  return pixels;
}

void TracePicture::Take(hw::Pc& pc) {
  seen_ = status::Current().picture_shows;
  pixels_ = ScreenIndices(pc);
}

std::vector<uint8_t> TracePicture::Pixels(hw::Pc& pc) const {
  return pixels_.empty() ? ScreenIndices(pc) : pixels_;
}

std::vector<trace::Point> TracePoints(hw::Pc& pc, const TracePicture& picture, int x, int y,
                                      int step_px) {
  const std::vector<uint8_t> pixels = picture.Pixels(pc);
  return trace::TraceCurve(trace::Picture{kWidth, kHeight, pixels}, x, y, step_px);
}

bool PicksPoints(const status::ProgramStatus& now) {
  return now.pick == status::Pick::kMeasuring || now.pick == status::Pick::kPlanimetry;
}

bool TakesPoints(const status::ProgramStatus& now) {
  return (now.command == status::Command::kMeasure ||
          now.command == status::Command::kPlanimeter) &&
         now.save_stage == status::SaveStage::kNone;
}

TraceClicks::TraceClicks(std::vector<trace::Point> points, int64_t pace_ms)
    : points_(std::move(points)), pace_polls_(std::max(pace_ms, 2 * ShortestClick::kPolls)) {
  if (points_.empty()) stage_ = Stage::kDone;
  // The first click of a paced trace is due at once.
  last_down_ = -pace_polls_;
  up_ = -ShortestClick::kPolls;
}

void TraceClicks::Stop() {
  stopped_ = true;
  if (stage_ == Stage::kReady) stage_ = Stage::kDone;
}

// A pick that waits takes the click at once; a command that takes points but has no pick up
// (the pause after a point) is waited for; anywhere else the clicks come as a person's would.
bool TraceClicks::Ready(const status::ProgramStatus& now) const {
  // The button stays up for the shortest click as well.
  if (poll_ - up_ < ShortestClick::kPolls) return false;
  if (PicksPoints(now)) return true;
  if (TakesPoints(now)) return false;
  return poll_ - last_down_ >= pace_polls_;
}

void TraceClicks::Poll(hw::Pc& pc, const status::ProgramStatus& now, Output& output) {
  ++poll_;
  switch (stage_) {
    case Stage::kReady:
      if (Ready(now)) {
        const trace::Point p = points_[next_++];
        output.Move(pc, p.x, p.y);
        output.Button(pc, true);
        picking_ = PicksPoints(now);
        taken_before_ = now.points_taken;
        stage_ = Stage::kDown;
        since_ = last_down_ = poll_;
      } else if (poll_ - since_ > kMostWaitPolls + pace_polls_) {
        stage_ = Stage::kDone;  // the program went elsewhere: the rest is not given
      }
      break;
    case Stage::kDown:
      if (poll_ - since_ >= ShortestClick::kPolls) {
        output.Button(pc, false);
        stage_ = Stage::kTaking;
        since_ = up_ = poll_;
      }
      break;
    case Stage::kTaking:
      if (!picking_ || now.points_taken > taken_before_ || poll_ - since_ > kMostWaitPolls) {
        stage_ = stopped_ || next_ == points_.size() ? Stage::kDone : Stage::kReady;
        since_ = poll_;
      }
      break;
    case Stage::kDone:
      break;
  }
}

}  // namespace front
