// Image files made at test time with each format's own library, from one RGB picture.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pdf_files.h"

namespace import_test {

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  void Fill(int x0, int y0, int x1, int y1, uint32_t colour);  // [x0, x1) x [y0, y1), 0xRRGGBB
  uint32_t At(int x, int y) const;
};

// White, with a black square and a red square side by side in the middle third.
RgbPicture TestPicture(int width, int height);

void WritePngFile(const std::filesystem::path& path, const RgbPicture& picture);
// Baseline, progressive (ten scans), or CMYK as print software writes it (inverted inks and
// an Adobe marker).
enum class JpegForm { kBaseline, kProgressive, kCmyk };
// With `exif_orientation` 1 to 8, an EXIF block carrying that orientation tag goes in too.
void WriteJpegFile(const std::filesystem::path& path, const RgbPicture& picture, int quality = 95,
                   int exif_orientation = 0, JpegForm form = JpegForm::kBaseline);
// A PNG of 16 bits per sample (each 8-bit value v as 257 v).
void WritePng16File(const std::filesystem::path& path, const RgbPicture& picture);
// An RGBA PNG: `alpha` gives each pixel's opacity.
void WritePngWithAlpha(const std::filesystem::path& path, const RgbPicture& picture,
                       const std::vector<uint8_t>& alpha);
// With `orientation` 1 to 8, the TIFF orientation tag says which way the picture is stored.
void WriteTiffFile(const std::filesystem::path& path, const RgbPicture& picture,
                   int orientation = 0);
void WriteBmpFile(const std::filesystem::path& path, const RgbPicture& picture);
void WriteGifFile(const std::filesystem::path& path, const RgbPicture& picture);
void WriteWebpFile(const std::filesystem::path& path, const RgbPicture& picture);
// An animation of one frame, the still picture's bitstream in an animation container.
void WriteAnimatedWebpFile(const std::filesystem::path& path, const RgbPicture& picture);
// A one-page PDF of `width_pt` x `height_pt` points with the same two squares, written by hand.
void WritePdfFile(const std::filesystem::path& path, int width_pt, int height_pt);

}  // namespace import_test
