#include "front/x11/scale.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace front::x11 {

WindowRect Clip(const WindowRect& rect, int w, int h) {
  const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
  const int right = std::min(rect.x + rect.w, w), bottom = std::min(rect.y + rect.h, h);
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

void FillBlack(const WindowRect& rect, const PixelBuffer& target, uint32_t alpha) {
  const WindowRect clip = Clip(rect, target.width, target.height);
  for (int y = clip.y; y < clip.y + clip.h; ++y) {
    uint32_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride + clip.x;
    std::fill(row, row + clip.w, alpha);
  }
}

namespace {

// One target row from one source row. A whole-number scale repeats each source pixel; any
// other goes through the column table.
void ScaleRow(const uint32_t* source, const std::vector<int>& columns, int scale, int first,
              uint32_t* row, int w, uint32_t alpha) {
  if (scale == 1) {
    for (int x = 0; x < w; ++x) row[x] = source[first + x] | alpha;
    return;
  }
  if (scale > 0) {
    int column = first / scale, x = 0;
    // The first source pixel may be cut by the left edge, the last by the right.
    if (const int cut = first % scale; cut > 0) {
      const uint32_t pixel = source[column++] | alpha;
      for (int repeat = cut; repeat < scale && x < w; ++repeat) row[x++] = pixel;
    }
    for (; x + scale <= w; x += scale, ++column) {
      const uint32_t pixel = source[column] | alpha;
      for (int repeat = 0; repeat < scale; ++repeat) row[x + repeat] = pixel;
    }
    for (; x < w; ++x) row[x] = source[column] | alpha;
    return;
  }
  for (int x = 0; x < w; ++x) row[x] = source[columns[x]] | alpha;
}

}  // namespace

std::pair<int, int> RowsShowing(const hw::Frame& frame, const WindowRect& rect, int top,
                                int bottom) {
  if (frame.height <= 0) return {rect.y, rect.y};
  // Window row y shows frame row (y - rect.y) * height / rect.h, rounded down: the first row
  // showing frame row r is the least y with (y - rect.y) * height >= r * rect.h.
  const auto first = [&](int row) {
    const int64_t clamped = std::clamp(row, 0, frame.height);
    return rect.y + static_cast<int>((clamped * rect.h + frame.height - 1) / frame.height);
  };
  return {first(top), first(bottom)};
}

void ScaleInto(const hw::Frame& frame, const WindowRect& rect, const PixelBuffer& target,
               uint32_t alpha, int top, int bottom) {
  if (frame.width <= 0 || frame.height <= 0 || rect.w <= 0 || rect.h <= 0) return;
  if (frame.rgb.size() < static_cast<size_t>(frame.width) * frame.height) return;
  WindowRect clip = Clip(rect, target.width, target.height);
  if (clip.w == 0) return;
  const int clip_bottom = std::min(clip.y + clip.h, bottom);
  clip.y = std::max(clip.y, top);
  clip.h = clip_bottom - clip.y;
  if (clip.h <= 0) return;
  // Rows repeat by the row table below whatever the scale; only columns need a fast path.
  const int scale = rect.w % frame.width == 0 ? rect.w / frame.width : 0;
  std::vector<int> columns;
  if (scale == 0) {
    columns.resize(clip.w);
    for (int x = 0; x < clip.w; ++x) {
      columns[x] =
          static_cast<int>(static_cast<int64_t>(clip.x - rect.x + x) * frame.width / rect.w);
    }
  }
  int shown_row = -1;
  const uint32_t* previous = nullptr;
  for (int y = clip.y; y < clip.y + clip.h; ++y) {
    const int source_y = static_cast<int>(static_cast<int64_t>(y - rect.y) * frame.height / rect.h);
    uint32_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride + clip.x;
    if (source_y == shown_row) {
      std::memcpy(row, previous, static_cast<size_t>(clip.w) * sizeof(uint32_t));
    } else {
      const uint32_t* source = frame.rgb.data() + static_cast<ptrdiff_t>(source_y) * frame.width;
      ScaleRow(source, columns, scale, clip.x - rect.x, row, clip.w, alpha);
      shown_row = source_y;
    }
    previous = row;
  }
}

}  // namespace front::x11
