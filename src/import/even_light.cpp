#include "import/even_light.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "import/picture_screen.h"

namespace image_import {
namespace {

// The paper is estimated in cells of this many pixels square, small enough to follow a
// vignette, large enough that lines and text leave most of each cell to the paper.
constexpr int kCell = 16;
constexpr int kColumns = kPictureWidth / kCell, kRows = kPictureHeight / kCell;
// The share of a cell's pixels at or below its paper's level, channel by channel: ink is
// darker, so it hides in the lower part.
constexpr double kPaperRank = 0.9;
// A cell whose brightest part is darker than this share of the brightest cells near it is
// covered by ink (a filled bar, a dark region) and takes its paper from its neighbours.
constexpr double kPaperShare = 0.8;
// Cells either way that count as near: a region of one colour must be wider than this to pass
// for paper, so filled bars and boxes keep their colour.
constexpr int kNear = 6;
// A cell needs a quarter of its pixels showing the source for its paper to count.
constexpr int kLeastShown = 4;
// Below this level no paper is assumed: dividing by less would raise noise, not paper.
constexpr double kDarkestPaper = 96.0;
// Paper, however the light tints it, is near grey; a cell of one saturated colour is ink.
constexpr double kMostPaperTint = 0.35;

using Colour = std::array<double, 3>;

double Brightness(const Colour& c) {
  return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

bool NearGrey(const Colour& c) {
  const auto [least, most] = std::minmax({c[0], c[1], c[2]});
  return most - least <= kMostPaperTint * most;
}

// Each channel's value below which kPaperRank of the cell's pixels of the source lie; false
// where too little of the cell shows the source to tell.
bool PaperOfCell(const std::vector<uint8_t>& rgb, const std::vector<bool>& blank, int column,
                 int row, Colour& paper) {
  std::array<std::array<int, 256>, 3> histogram{};
  int shown = 0;
  for (int y = row * kCell; y < (row + 1) * kCell; ++y) {
    const size_t first = static_cast<size_t>(y) * kPictureWidth + column * kCell;
    for (size_t i = first; i < first + kCell; ++i) {
      if (blank[i]) continue;
      for (int c = 0; c < 3; ++c) ++histogram[c][rgb[i * 3 + c]];
      ++shown;
    }
  }
  if (shown * kLeastShown < kCell * kCell) return false;
  const int wanted = static_cast<int>(kPaperRank * shown);
  for (int c = 0; c < 3; ++c) {
    int below = 0, v = 0;
    while (v < 255 && (below += histogram[c][v]) < wanted) ++v;
    paper[c] = v;
  }
  return true;
}

}  // namespace

void EvenOutLight(std::vector<uint8_t>& rgb, const std::vector<bool>& blank) {
  std::vector<Colour> paper(static_cast<size_t>(kColumns) * kRows);
  std::vector<bool> shown(paper.size());
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const size_t at = static_cast<size_t>(row) * kColumns + column;
      shown[at] = PaperOfCell(rgb, blank, column, row, paper[at]);
    }
  }
  // Cells under ink are dropped, then filled from the paper round them, ring by ring, as are
  // cells beyond the source, so that the paper next to them is divided by its own level.
  std::vector<bool> known(paper.size());
  bool any = false;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const size_t at = static_cast<size_t>(row) * kColumns + column;
      if (!shown[at]) continue;
      double brightest = 0;
      for (int r = std::max(0, row - kNear); r <= std::min(kRows - 1, row + kNear); ++r) {
        for (int c = std::max(0, column - kNear); c <= std::min(kColumns - 1, column + kNear);
             ++c) {
          const size_t near = static_cast<size_t>(r) * kColumns + c;
          if (shown[near]) brightest = std::max(brightest, Brightness(paper[near]));
        }
      }
      const double own = Brightness(paper[at]);
      known[at] = own >= kDarkestPaper && own >= kPaperShare * brightest && NearGrey(paper[at]);
      any = any || known[at];
    }
  }
  if (!any) return;  // no paper to be seen: nothing to even out
  for (bool missing = true; missing;) {
    missing = false;
    std::vector<bool> filled = known;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const size_t at = static_cast<size_t>(row) * kColumns + column;
        if (known[at]) continue;
        Colour sum{};
        int count = 0;
        for (int r = std::max(0, row - 1); r <= std::min(kRows - 1, row + 1); ++r) {
          for (int c = std::max(0, column - 1); c <= std::min(kColumns - 1, column + 1); ++c) {
            const size_t near = static_cast<size_t>(r) * kColumns + c;
            if (!known[near]) continue;
            for (int k = 0; k < 3; ++k) sum[k] += paper[near][k];
            ++count;
          }
        }
        if (count == 0) {
          missing = true;
          continue;
        }
        for (int k = 0; k < 3; ++k) paper[at][k] = sum[k] / count;
        filled[at] = true;
      }
    }
    known = std::move(filled);
  }
  // Between cell centres the paper is interpolated bilinearly, so no cell's edge shows.
  for (int y = 0; y < kPictureHeight; ++y) {
    const double fy = std::clamp((y + 0.5) / kCell - 0.5, 0.0, kRows - 1.0);
    const int r0 = std::min(static_cast<int>(fy), kRows - 2);
    const double ay = fy - r0;
    for (int x = 0; x < kPictureWidth; ++x) {
      const double fx = std::clamp((x + 0.5) / kCell - 0.5, 0.0, kColumns - 1.0);
      const int c0 = std::min(static_cast<int>(fx), kColumns - 2);
      const double ax = fx - c0;
      const Colour& p00 = paper[static_cast<size_t>(r0) * kColumns + c0];
      const Colour& p01 = paper[static_cast<size_t>(r0) * kColumns + c0 + 1];
      const Colour& p10 = paper[static_cast<size_t>(r0 + 1) * kColumns + c0];
      const Colour& p11 = paper[static_cast<size_t>(r0 + 1) * kColumns + c0 + 1];
      uint8_t* out = &rgb[(static_cast<size_t>(y) * kPictureWidth + x) * 3];
      for (int c = 0; c < 3; ++c) {
        const double level =
            (1 - ay) * ((1 - ax) * p00[c] + ax * p01[c]) + ay * ((1 - ax) * p10[c] + ax * p11[c]);
        // A channel's paper level is never taken for less than kDarkestPaper: a saturated
        // paper colour must not blow that channel up.
        const double gain = 255.0 / std::max(level, kDarkestPaper);
        out[c] = static_cast<uint8_t>(std::clamp(std::lround(out[c] * gain), 0L, 255L));
      }
    }
  }
}

}  // namespace image_import
