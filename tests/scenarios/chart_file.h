// A drawn test chart as the 16-colour PCX file the program reads.
#pragma once
#include <cstdint>
#include <vector>

#include "picture/pcx_encoding.h"
#include "trace/charts.h"

namespace scenario {

inline std::vector<uint8_t> ChartPcx(const charts::Chart& chart) {
  picture::PcxPalette palette{};
  for (size_t i = 0; i < 16; ++i) {
    for (size_t k = 0; k < 3; ++k) {
      palette[3 * i + k] = static_cast<uint8_t>(chart.palette[i] >> (16 - 8 * k));
    }
  }
  return picture::EncodePcx(4, charts::kHeight - 1, palette, [&](int plane, int y) {
    picture::PlaneLine line{};
    for (int x = 0; x < charts::kWidth; ++x) {
      if ((chart.At(x, y) >> plane) & 1) line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    return line;
  });
}

}  // namespace scenario
