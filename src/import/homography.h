// Plane perspective transforms (homographies) given by four point pairs.
#pragma once
#include <array>
#include <optional>

namespace image_import {

struct Point {
  double x = 0, y = 0;
};
using Quad = std::array<Point, 4>;

class Homography {
 public:
  // The transform that takes each from[i] to to[i]; nothing when three of either lie on a line.
  static std::optional<Homography> FromQuads(const Quad& from, const Quad& to);
  // Scaling by `scale` about the origin, then moving by `offset`.
  static Homography ScaleMove(double scale, Point offset);

  Point operator()(Point p) const {
    const double w = Depth(p);
    return {(m_[0] * p.x + m_[1] * p.y + m_[2]) / w, (m_[3] * p.x + m_[4] * p.y + m_[5]) / w};
  }
  // The third homogeneous coordinate of p's image: its sign tells the side of the horizon.
  double Depth(Point p) const { return m_[6] * p.x + m_[7] * p.y + m_[8]; }
  // The transform that undoes this one.
  Homography Inverse() const;
  // This transform followed by `next`.
  Homography Then(const Homography& next) const;

 private:
  std::array<double, 9> m_{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// Whether the quadrilateral is strictly convex with its corners in the order top-left,
// top-right, bottom-right, bottom-left (clockwise on a screen, y down); not mirrored.
bool IsConvex(const Quad& quad);

}  // namespace image_import
