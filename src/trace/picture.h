// The picture a trace reads: the screen's palette indices, one byte a pixel, row by row.
#pragma once
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace trace {

struct Picture {
  int width = 640;
  int height = 480;
  std::span<const uint8_t> pixels;  // width * height

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A point of the plane in pixel units, pixel centres at whole numbers.
struct Vec {
  double x = 0, y = 0;
  Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
  Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
  Vec operator*(double k) const { return {x * k, y * k}; }
  double Length() const { return std::hypot(x, y); }
};

inline Vec Direction(double angle) {
  return {std::cos(angle), std::sin(angle)};
}
// The direction a quarter turn on.
inline Vec Across(double angle) {
  return {-std::sin(angle), std::cos(angle)};
}

inline int Round(double v) {
  return static_cast<int>(std::lround(v));
}

// The pixels of one colour: the stroke being followed. Pixels `hidden` marks (a grid line of
// the same colour) are not the stroke's: a trace crosses them as it crosses a gap.
class Mask {
 public:
  Mask(const Picture& picture, uint8_t colour, const std::vector<bool>* hidden = nullptr)
      : picture_(picture), colour_(colour), hidden_(hidden) {}
  bool On(int x, int y) const {
    if (!picture_.Inside(x, y) || picture_.At(x, y) != colour_) return false;
    return !hidden_ || !(*hidden_)[static_cast<size_t>(y) * picture_.width + x];
  }
  bool On(Vec p) const { return On(Round(p.x), Round(p.y)); }
  // A pixel of the colour on a line that hides it.
  bool Hidden(Vec p) const {
    const int x = Round(p.x), y = Round(p.y);
    return hidden_ && picture_.Inside(x, y) && picture_.At(x, y) == colour_ &&
           (*hidden_)[static_cast<size_t>(y) * picture_.width + x];
  }
  const Picture& picture() const { return picture_; }
  uint8_t colour() const { return colour_; }

 private:
  const Picture& picture_;
  uint8_t colour_;
  const std::vector<bool>* hidden_;
};

}  // namespace trace
