/*
 * Four point pairs become eight linear equations in the first eight matrix entries, with the ninth
 * held at 1, and elimination solves them. Matrices are row-major and act on column vectors, which
 * fixes the order of factors when transforms are chained.
 */
#include "import/homography.h"

#include <cmath>
#include <utility>

namespace image_import {
namespace {

// Solves the 8x8 system a x = b by Gaussian elimination with partial pivoting.
std::optional<std::array<double, 8>> Solve(std::array<std::array<double, 9>, 8> a) {
  for (int col = 0; col < 8; ++col) {
    int pivot = col;
    for (int row = col + 1; row < 8; ++row) {
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    }
    if (std::fabs(a[pivot][col]) < 1e-12) return std::nullopt;
    std::swap(a[col], a[pivot]);
    // Rows above the pivot are cleared too, so no back substitution is needed before the final
    // division by the diagonal.
    for (int row = 0; row < 8; ++row) {
      if (row == col) continue;
      const double f = a[row][col] / a[col][col];
      for (int k = col; k < 9; ++k) a[row][k] -= f * a[col][k];
    }
  }
  std::array<double, 8> x{};
  for (int i = 0; i < 8; ++i) x[i] = a[i][8] / a[i][i];
  return x;
}

double Cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

std::optional<Homography> Homography::FromQuads(const Quad& from, const Quad& to) {
  std::array<std::array<double, 9>, 8> a{};
  for (size_t i = 0; i < 4; ++i) {
    const Point p = from[i], q = to[i];
    // The projection equation multiplied by its denominator, which makes it linear: p = (2, 3)
    // with q.x = 10 gives 2, 3, 1, 0, 0, 0, -20, -30 | 10.
    a[2 * i] = {p.x, p.y, 1, 0, 0, 0, -q.x * p.x, -q.x * p.y, q.x};
    a[2 * i + 1] = {0, 0, 0, p.x, p.y, 1, -q.y * p.x, -q.y * p.y, q.y};
  }
  const auto x = Solve(a);
  if (!x) return std::nullopt;
  Homography h;
  for (size_t i = 0; i < 8; ++i) h.m_[i] = (*x)[i];
  h.m_[8] = 1;
  return h;
}

Homography Homography::ScaleMove(double scale, Point offset) {
  Homography h;
  h.m_ = {scale, 0, offset.x, 0, scale, offset.y, 0, 0, 1};
  return h;
}

Homography Homography::Then(const Homography& next) const {
  Homography h;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      // `next` is the left factor because points multiply from the right; swapped, it would act
      // first.
      for (int k = 0; k < 3; ++k) sum += next.m_[r * 3 + k] * m_[k * 3 + c];
      h.m_[r * 3 + c] = sum;
    }
  }
  return h;
}

Homography Homography::Inverse() const {
  const auto& m = m_;
  Homography inv;
  // The adjugate, undivided by the determinant: that factor cancels in mapped points but still
  // scales Depth, flipping its sign when negative.
  inv.m_ = {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
            m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
            m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
  return inv;
}

bool IsConvex(const Quad& q) {
  // With y pointing down, the corners' order round the quadrilateral turns right at each.
  for (size_t i = 0; i < 4; ++i) {
    // Written as a negation so that NaN fails, as do three corners in line (zero).
    if (!(Cross(q[i], q[(i + 1) % 4], q[(i + 2) % 4]) > 0)) return false;
  }
  return true;
}

}  // namespace image_import
