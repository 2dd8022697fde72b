/*
 * Turns the chart now on the machine's screen into a perspective photo and states where the plot
 * area lies in it. One homography serves both results: its inverse fetches a print colour for
 * every photo pixel, and its forward form carries the plot corners into the corner line, so
 * picture and numbers agree. The reference points come from the text of the true data, while the
 * picture is rendered from the current machine, so the call must come before another chart is
 * drawn.
 */
#include "test_photo.h"

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "hw/pc.h"
#include "import/homography.h"
#include "true_data.h"

namespace samples {
namespace {

constexpr int kPhotoWidth = 1600, kPhotoHeight = 1200;
constexpr double kTurnDegrees = 3.0;
constexpr int kQuality = 90;
constexpr uint8_t kTable[3] = {96, 84, 72};  // what lies round the print

using image_import::Homography;
using image_import::Point;

// The print's corners in the photo: the top edge a tenth shorter than the bottom one (the
// camera tilted back), the whole turned by three degrees.
Homography PrintToPhoto() {
  // Both quads list their corners in the same order, clockwise from the top left, because they are
  // paired by index. Coordinates are pixel edges: the first pixel spans 0 to 1.
  const image_import::Quad print = {Point{0, 0}, Point{640, 0}, Point{640, 480}, Point{0, 480}};
  image_import::Quad photo = {Point{230, 150}, Point{1370, 150}, Point{1430, 1060},
                              Point{170, 1060}};
  const double turn = kTurnDegrees * std::acos(-1.0) / 180.0;
  for (Point& p : photo) {
    // Turns about the photo's centre; with y pointing down, a positive angle looks clockwise. The
    // corner (230, 150) lies at (-570, -450) from the centre and lands near (254.3, 120.8).
    const double x = p.x - kPhotoWidth / 2.0, y = p.y - kPhotoHeight / 2.0;
    p = {kPhotoWidth / 2.0 + x * std::cos(turn) - y * std::sin(turn),
         kPhotoHeight / 2.0 + x * std::sin(turn) + y * std::cos(turn)};
  }
  return *Homography::FromQuads(print, photo);
}

// Takes the nearest print pixel without interpolation. Flooring before the cast matters: -0.3 must
// become -1, outside the print, where truncation would give 0. Channels 0, 1, 2 shift by 16, 8, 0:
// red, green, blue.
double Channel(const hw::Frame& frame, double x, double y, int c) {
  const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
  if (px < 0 || py < 0 || px >= frame.width || py >= frame.height) return kTable[c];
  return (frame.rgb[static_cast<size_t>(py) * frame.width + px] >> (16 - 8 * c)) & 0xFF;
}

// Each photo pixel averages 3x3 samples of the print (the lens's softness), then the whole
// photo is blurred once more with a 3x3 binomial kernel.
std::vector<uint8_t> Photograph(const hw::Frame& frame, const Homography& photo_to_print) {
  std::vector<double> sharp(static_cast<size_t>(kPhotoWidth) * kPhotoHeight * 3);
  for (int v = 0; v < kPhotoHeight; ++v) {
    for (int u = 0; u < kPhotoWidth; ++u) {
      double sum[3] = {0, 0, 0};
      for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
          // Mapping backwards from photo to print leaves no holes. The samples sit at 1/6, 1/2 and
          // 5/6 of the pixel.
          const Point p = photo_to_print({u + (i + 0.5) / 3, v + (j + 0.5) / 3});
          for (int c = 0; c < 3; ++c) sum[c] += Channel(frame, p.x, p.y, c);
        }
      }
      for (int c = 0; c < 3; ++c)
        sharp[(static_cast<size_t>(v) * kPhotoWidth + u) * 3 + c] = sum[c] / 9;
    }
  }
  std::vector<uint8_t> photo(sharp.size());
  // The weights sum to 1 in each direction, so the blurred value stays within 0 to 255 and fits a
  // byte.
  constexpr double kKernel[3] = {0.25, 0.5, 0.25};
  for (int v = 0; v < kPhotoHeight; ++v) {
    for (int u = 0; u < kPhotoWidth; ++u) {
      for (int c = 0; c < 3; ++c) {
        double value = 0;
        for (int j = -1; j <= 1; ++j) {
          for (int i = -1; i <= 1; ++i) {
            // Edge pixels stand in for neighbours beyond the border, which keeps the weight sum at
            // 1.
            const int x = std::clamp(u + i, 0, kPhotoWidth - 1),
                      y = std::clamp(v + j, 0, kPhotoHeight - 1);
            value += kKernel[i + 1] * kKernel[j + 1] *
                     sharp[(static_cast<size_t>(y) * kPhotoWidth + x) * 3 + c];
          }
        }
        photo[(static_cast<size_t>(v) * kPhotoWidth + u) * 3 + c] =
            static_cast<uint8_t>(std::lround(value));
      }
    }
  }
  return photo;
}

bool WriteJpeg(const std::filesystem::path& path, const std::vector<uint8_t>& rgb) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = kPhotoWidth;
  info.image_height = kPhotoHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // Must follow jpeg_set_defaults, which would reset the quality.
  jpeg_set_quality(&info, kQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (info.next_scanline < info.image_height) {
    auto* row =
        const_cast<JSAMPROW>(&rgb[static_cast<size_t>(info.next_scanline) * kPhotoWidth * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(out) == 0;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// The pixel of a reference point ("ref NAME PX PY ...") of the true data.
Point Reference(const TrueData& truth, const std::string& name) {
  std::istringstream lines(truth.text());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string word, which;
    Point p;
    // Other records fail either the number extraction or the keyword test; the diagram values
    // after PX PY stay unread.
    if (fields >> word >> which >> p.x >> p.y && word == "ref" && which == name) return p;
  }
  return {};
}

}  // namespace

bool WriteTestPhoto(const TrueData& truth, const std::filesystem::path& jpeg,
                    const std::filesystem::path& corners) {
  hw::Frame frame;
  hw::Machine().Render(frame);
  const Homography print_to_photo = PrintToPhoto();
  if (!WriteJpeg(jpeg, Photograph(frame, print_to_photo.Inverse()))) return false;
  // The corner pixels' centres of the plot area.
  const Point origin = Reference(truth, "origin");
  // Half a pixel moves from index to centre: column 80 becomes 80.5. Taking one coordinate per
  // side presumes an unturned chart.
  const double left = origin.x + 0.5, right = Reference(truth, "abscissa").x + 0.5;
  const double bottom = origin.y + 0.5, top = Reference(truth, "ordinate").y + 0.5;
  std::string line = "corners ";
  const Point plot[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  for (size_t i = 0; i < 4; ++i) {
    const Point p = print_to_photo(plot[i]);
    line += (i ? "," : "") + Number(p.x) + "," + Number(p.y);
  }
  return WriteFile(corners, line + "\n");
}

}  // namespace samples
