// make_icon SIZE OUT.png: draws the program's icon, a chart with a curve and the measuring
// crosshair on one of its points, SIZE pixels square.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "front/png.h"

namespace {

constexpr uint32_t kPaper = 0xFFFFFF, kFrame = 0x0000AA, kGrid = 0xC8C8C8, kAxis = 0x000000,
                   kCurve = 0xDD2222, kCross = 0x00AA00;

class Canvas {
 public:
  explicit Canvas(int size) : size_(size) {
    frame_.width = frame_.height = size;
    frame_.rgb.assign(static_cast<size_t>(size) * size, kPaper);
  }
  // A filled rectangle in coordinates of a 0..1 square (y up), at least one pixel wide.
  void Box(double x1, double y1, double x2, double y2, uint32_t colour) {
    // Both ends are filled, so a box whose x1 equals x2 still covers one column. Py turns y upside
    // down, so the larger y gives the top row.
    const int left = Px(std::min(x1, x2)), right = std::max(left, Px(std::max(x1, x2)));
    const int top = Py(std::max(y1, y2)), bottom = std::max(top, Py(std::min(y1, y2)));
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) Set(x, y, colour);
    }
  }
  void Dot(double x, double y, double radius, uint32_t colour) {
    // The floor of 0.75 exceeds half a pixel's diagonal, about 0.71, so a dot on the canvas always
    // inks a pixel. At size 16 the curve's radius is 0.025 * 16 = 0.4 and is raised.
    const double r = std::max(radius * size_, 0.75);
    const double cx = x * (size_ - 1), cy = (1 - y) * (size_ - 1);
    for (int py = static_cast<int>(cy - r); py <= static_cast<int>(cy + r) + 1; ++py) {
      for (int px = static_cast<int>(cx - r); px <= static_cast<int>(cx + r) + 1; ++px) {
        if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r) Set(px, py, colour);
      }
    }
  }
  const hw::Frame& frame() const { return frame_; }

 private:
  int Px(double x) const { return static_cast<int>(std::lround(x * (size_ - 1))); }
  int Py(double y) const { return static_cast<int>(std::lround((1 - y) * (size_ - 1))); }
  void Set(int x, int y, uint32_t colour) {
    // Dot scans past its own edge and possibly the canvas; pixels outside are dropped here.
    if (x >= 0 && y >= 0 && x < size_ && y < size_)
      frame_.rgb[static_cast<size_t>(y) * size_ + x] = colour;
  }
  int size_;
  hw::Frame frame_;
};

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count gives 0, as does text that is no number, so both end in the usage
  // message.
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: make_icon SIZE OUT.png (SIZE 16..1024)\n");
    return 64;
  }
  Canvas canvas(size);
  const double line = 1.5 / 48;
  canvas.Box(0, 0, 1, line * 1.5, kFrame);
  canvas.Box(0, 1 - line * 1.5, 1, 1, kFrame);
  canvas.Box(0, 0, line * 1.5, 1, kFrame);
  canvas.Box(1 - line * 1.5, 0, 1, 1, kFrame);
  // Lines fall at 0.35, 0.55 and 0.75. Boxes of no width come out one pixel wide at every size.
  for (double g = 0.35; g < 0.9; g += 0.2) {
    canvas.Box(g, 0.15, g, 0.88, kGrid);
    canvas.Box(0.15, g, 0.88, g, kGrid);
  }
  canvas.Box(0.15, 0.15, 0.15 + line, 0.88, kAxis);
  canvas.Box(0.15, 0.15, 0.88, 0.15 + line, kAxis);
  // Dividing by 1 - exp(-3.5) scales the rise to end at 0.2 + 0.62 = 0.82. The steps are short
  // enough for neighbouring dots to overlap up to size 1024.
  for (double t = 0; t <= 1; t += 0.002) {
    canvas.Dot(0.17 + 0.7 * t, 0.2 + 0.62 * (1 - std::exp(-3.5 * t)) / (1 - std::exp(-3.5)),
               line * 0.8, kCurve);
  }
  // The curve's formula at t = 0.3, where 3.5 * 0.3 = 1.05, gives about (0.38, 0.62). Change both
  // together, or the crosshair leaves the curve.
  const double px = 0.17 + 0.7 * 0.3,
               py = 0.2 + 0.62 * (1 - std::exp(-1.05)) / (1 - std::exp(-3.5));
  canvas.Box(px - 0.004, 0.06, px + 0.004, 0.94, kCross);
  canvas.Box(0.06, py - 0.004, 0.94, py + 0.004, kCross);
  canvas.Dot(px, py, line * 1.6, kCross);
  std::string error;
  if (!front::WritePng(argv[2], canvas.frame(), error)) {
    std::fprintf(stderr, "make_icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
