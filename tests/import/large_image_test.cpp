// Images larger than the decoded picture's bound: the import's memory stays bounded, a reduced
// picture keeps its lines and lies exactly where the image's coordinates say, and a page that
// would render for hours is stopped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "image_files.h"
#include "import/read_image.h"
#include "import_run.h"
#include "support/module_leak_check.h"
#include "support/temp_folder.h"

namespace import_test {
namespace {

using image_import::DecodedImage;
using image_import::DecodeImage;

constexpr long kMemoryBoundKiB = 256 * 1024;
constexpr int kRowLimit = 1 << 22;  // the widest PNG row taken
// AddressSanitizer's shadow and quarantine are counted with the program's own memory.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif

// A PNG of width x height, white, with a black line one pixel wide down column `line_x`, written
// a row at a time so that the test itself holds one row; at `level` 0 it is stored unpacked.
void WriteLinedPng(const std::filesystem::path& path, int width, int height, int line_x,
                   int level = 1) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("cannot write " + path.string());
  }
  png_init_io(png, file);
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);  // libpng writes no wider than 10^6 by itself
  png_set_compression_level(png, level);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3, 255);
  for (int c = 0; c < 3; ++c) row[static_cast<size_t>(line_x) * 3 + static_cast<size_t>(c)] = 0;
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// A TIFF of 8-bit samples, LZW, white with a black line down column `line_x`, in strips of
// `strip_rows` rows, as RGB, grey (either way round) or palette.
void WriteLinedTiff(const std::filesystem::path& path, int width, int height, int line_x,
                    uint16_t photometric, int strip_rows) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr) throw std::runtime_error("cannot write " + path.string());
  const int samples = photometric == PHOTOMETRIC_RGB ? 3 : 1;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, strip_rows);
  std::vector<uint16_t> map(256, 0);
  map[1] = 65535;  // 0 black, 1 white
  if (photometric == PHOTOMETRIC_PALETTE) {
    TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
  }
  const uint8_t white = photometric == PHOTOMETRIC_PALETTE      ? 1
                        : photometric == PHOTOMETRIC_MINISWHITE ? 0
                                                                : 255;
  const uint8_t black = photometric == PHOTOMETRIC_MINISWHITE ? 255 : 0;
  std::vector<uint8_t> row(static_cast<size_t>(width) * size_t(samples), white);
  for (int c = 0; c < samples; ++c) row[size_t(line_x) * size_t(samples) + size_t(c)] = black;
  for (int y = 0; y < height; ++y) {
    if (TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) < 0) {
      TIFFClose(tiff);
      throw std::runtime_error("cannot write " + path.string());
    }
  }
  TIFFClose(tiff);
}

struct MeasuredRun {
  int status = -1;
  long max_rss_kib = 0;
};

// The program's import, and the most memory it held (its own, not the test's).
MeasuredRun RunMeasured(const std::filesystem::path& folder, std::vector<std::string> args) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, 1);
    dup2(nowhere, 2);
    std::string binary = GRAFMESS_BINARY;
    std::vector<char*> argv{binary.data()};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    test::LeaveOutLeakCheckOfLoadedModules();
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

class LargeImage : public testing::Test {
 protected:
  void SetUp() override { folder_ = test::FreshTestFolder("grafmess-large-"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(LargeImage, FourHundredMegapixelsImportWithinTheMemoryBound) {
  const auto image = folder_ / "scan.png";
  WriteLinedPng(image, 20000, 20000, 10001);
  const MeasuredRun run = RunMeasured(folder_, {"--import", image.string(), "--output", "SCAN"});
  EXPECT_EQ(run.status, 0);
  if (kMemoryMeasured) {
    EXPECT_LE(run.max_rss_kib, kMemoryBoundKiB);
  }
  RecordProperty("max_rss_kib", std::to_string(run.max_rss_kib));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "SCAN.PCX"));
}

// Small files whose decoding would hold far more than the bound at once are refused by their
// headers, with a reason: a progressive JPEG's coefficients, a PNG's row.
TEST_F(LargeImage, FilesWhoseDecodingWouldHoldTooMuchAtOnceAreRefused) {
  // 8000x8000 with the chroma halved both ways: 192 MiB of coefficients.
  RgbPicture photo{8000, 8000, std::vector<uint8_t>(size_t{8000} * 8000 * 3, 200)};
  WriteJpegFile(folder_ / "progressive.jpg", photo, 75, 0, JpegForm::kProgressive);
  WriteLinedPng(folder_ / "wide.png", kRowLimit + 1, 1, 0);
  for (const auto& [file, reason] :
       {std::pair{"progressive.jpg", "progressive JPEG of this size needs more memory"},
        std::pair{"wide.png", "rows wider than 4194304 pixels are not taken"}}) {
    const ImportRun run = RunGrafmess(folder_, {"--import", file, "--corners", "whole"});
    EXPECT_EQ(run.status, 65) << file;
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
  }
  // Baseline, the same photo is read a row at a time and imports.
  WriteJpegFile(folder_ / "baseline.jpg", photo, 75);
  EXPECT_EQ(RunGrafmess(folder_, {"--import", "baseline.jpg", "--corners", "whole"}).status, 0);
}

TEST_F(LargeImage, AReducedPngKeepsAOnePixelLine) {
  // 8200 x 2050 is just over the bound: every two by two pixels become one.
  const auto image = folder_ / "strip.png";
  WriteLinedPng(image, 8200, 2050, 4001);
  const DecodedImage decoded = DecodeImage(test::ReadBytes(image), {});
  ASSERT_EQ(decoded.factor, 2);
  ASSERT_EQ(decoded.width, 4100);
  ASSERT_EQ(decoded.height, 1025);
  for (const int y : {0, 512, 1024}) {
    EXPECT_EQ(decoded.Row(y)[2000 * 3], 0) << y;
    EXPECT_EQ(decoded.Row(y)[1999 * 3], 255) << y;
    EXPECT_EQ(decoded.Row(y)[2001 * 3], 255) << y;
  }
}

// Files of 300 MB, larger than the memory bound: mapped, and let go of as they are decoded.
struct LargeFile {
  const char* name;
  const char* file;
  void (*write)(const std::filesystem::path&);
};

class FileOverTheBound : public testing::TestWithParam<LargeFile> {
 protected:
  void SetUp() override { folder_ = test::FreshTestFolder("grafmess-large-file-"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_P(FileOverTheBound, ImportsWithinIt) {
  const auto image = folder_ / GetParam().file;
  GetParam().write(image);
  ASSERT_GT(std::filesystem::file_size(image), uint64_t{280} << 20);
  const MeasuredRun run = RunMeasured(folder_, {"--import", image.string(), "--output", "LARGE"});
  EXPECT_EQ(run.status, 0);
  if (kMemoryMeasured) {
    EXPECT_LE(run.max_rss_kib, kMemoryBoundKiB);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, FileOverTheBound,
                         testing::Values(LargeFile{"StoredPng", "stored.png",
                                                   [](const auto& path) {
                                                     WriteLinedPng(path, 10000, 10000, 5001, 0);
                                                   }},
                                         LargeFile{"Bmp", "scan.bmp",
                                                   [](const auto& path) {
                                                     WriteBmpFile(path, TestPicture(10000, 10000));
                                                   }}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// libtiff's RGBA reading decodes a whole strip for each band of rows it is asked for: a file
// of one strip held its whole picture, and decoded it again for every band.
TEST_F(LargeImage, ATiffOfOneStripImportsWithinTheMemoryBound) {
  const auto image = folder_ / "strip.tif";
  WriteLinedTiff(image, 10000, 10000, 5001, PHOTOMETRIC_RGB, 10000);
  const MeasuredRun run = RunMeasured(folder_, {"--import", image.string(), "--output", "STRIP"});
  EXPECT_EQ(run.status, 0);
  if (kMemoryMeasured) {
    EXPECT_LE(run.max_rss_kib, kMemoryBoundKiB);
  }
  RecordProperty("max_rss_kib", std::to_string(run.max_rss_kib));
}

// Each form read a row at a time gives the same picture as libtiff's RGBA reading would.
TEST_F(LargeImage, TiffRowsOfEachSimpleFormKeepTheirColours) {
  for (const int photometric :
       {PHOTOMETRIC_RGB, PHOTOMETRIC_MINISBLACK, PHOTOMETRIC_MINISWHITE, PHOTOMETRIC_PALETTE}) {
    const auto image = folder_ / "form.tif";
    WriteLinedTiff(image, 300, 40, 120, static_cast<uint16_t>(photometric), 7);
    const DecodedImage decoded = DecodeImage(test::ReadBytes(image), {});
    ASSERT_EQ(decoded.width, 300) << photometric;
    for (const int y : {0, 20, 39}) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(decoded.Row(y)[120 * 3 + c], 0) << photometric << " " << y;
        EXPECT_EQ(decoded.Row(y)[119 * 3 + c], 255) << photometric << " " << y;
        EXPECT_EQ(decoded.Row(y)[299 * 3 + c], 255) << photometric << " " << y;
      }
    }
  }
}

// Squares on block edges, so that the reduced picture of `large` is `small` exactly.
RgbPicture Squares(int scale) {
  RgbPicture picture{2600 * scale, 1700 * scale,
                     std::vector<uint8_t>(size_t{2600} * 1700 * 3 * scale * scale, 255)};
  picture.Fill(300 * scale, 200 * scale, 1100 * scale, 900 * scale, 0x000000);
  picture.Fill(1200 * scale, 500 * scale, 2300 * scale, 1500 * scale, 0xD02020);
  picture.Fill(100 * scale, 1000 * scale, 900 * scale, 1600 * scale, 0x2040C0);
  return picture;
}

TEST_F(LargeImage, CornersInTheImageMapOntoTheReducedPicture) {
  WritePngFile(folder_ / "large.png", Squares(2));
  WritePngFile(folder_ / "small.png", Squares(1));
  const DecodedImage large = DecodeImage(test::ReadBytes(folder_ / "large.png"), {});
  const DecodedImage small = DecodeImage(test::ReadBytes(folder_ / "small.png"), {});
  ASSERT_EQ(large.factor, 2);
  ASSERT_EQ(small.factor, 1);
  ASSERT_EQ(large.rgb, small.rgb);
  // The same corners of the same chart, in each image's own pixels.
  const std::vector<std::pair<std::string, std::string>> runs = {
      {"large.png", "250.5,150,2350.25,130.5,2360,1640,240,1620.75"},
      {"small.png", "125.25,75,1175.125,65.25,1180,820,120,810.375"}};
  std::vector<std::vector<uint8_t>> written;
  for (const auto& [image, corners] : runs) {
    const std::string name = image == "large.png" ? "LARGE" : "SMALL";
    const ImportRun run = RunGrafmess(
        folder_, {"--import", (folder_ / image).string(), "--corners", corners, "--output", name});
    ASSERT_EQ(run.status, 0) << run.err;
    written.push_back(test::ReadBytes(folder_ / (name + ".PCX")));
  }
  EXPECT_EQ(written[0], written[1]);
}

// A BMP whose rows are stored from the top: stb's, its height negated and its rows turned over.
void WriteTopDownBmpFile(const std::filesystem::path& path, const RgbPicture& picture) {
  WriteBmpFile(path, picture);
  std::vector<uint8_t> bytes = test::ReadBytes(path);
  const size_t offset = bytes[10] | size_t{bytes[11]} << 8;
  const size_t stride = (static_cast<size_t>(picture.width) * 3 + 3) / 4 * 4;
  const auto height = static_cast<uint32_t>(-picture.height);
  for (int i = 0; i < 4; ++i) bytes[22 + static_cast<size_t>(i)] = uint8_t(height >> (8 * i));
  std::vector<uint8_t> rows(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end());
  for (int y = 0; y < picture.height; ++y) {
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)), stride,
                bytes.begin() + static_cast<std::ptrdiff_t>(
                                    offset + stride * static_cast<size_t>(picture.height - 1 - y)));
  }
  test::WriteBytes(path, bytes);
}

struct Writer {
  const char* name;
  const char* file;
  void (*write)(const std::filesystem::path&, const RgbPicture&);
};

class ReducedFormat : public testing::TestWithParam<Writer> {
 protected:
  void SetUp() override { folder_ = test::FreshTestFolder("grafmess-reduced-"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

// Each reader, a row or a band at a time, gives the picture at half the size exactly; BMP's
// bands are several of its 8 MiB at full size too.
TEST_P(ReducedFormat, IsThePictureAtHalfTheSize) {
  const auto path = folder_ / GetParam().file;
  GetParam().write(path, Squares(2));
  const DecodedImage large = DecodeImage(test::ReadBytes(path), {});
  EXPECT_EQ(large.factor, 2);
  EXPECT_EQ(large.source_width, 5200);
  EXPECT_EQ(large.source_height, 3400);
  EXPECT_TRUE(large.rgb == Squares(1).rgb);
  const RgbPicture full = Squares(1);
  GetParam().write(path, full);
  const DecodedImage same = DecodeImage(test::ReadBytes(path), {});
  EXPECT_EQ(same.factor, 1);
  EXPECT_TRUE(same.rgb == full.rgb);
}

INSTANTIATE_TEST_SUITE_P(Readers, ReducedFormat,
                         testing::Values(Writer{"Png", "chart.png", WritePngFile},
                                         Writer{"Tiff", "chart.tif",
                                                [](const auto& p, const auto& picture) {
                                                  WriteTiffFile(p, picture);
                                                }},
                                         Writer{"Gif", "chart.gif", WriteGifFile},
                                         Writer{"Bmp", "chart.bmp", WriteBmpFile},
                                         Writer{"BmpFromTheTop", "top.bmp", WriteTopDownBmpFile}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// An interlaced PNG of 8200 x 2050, written pass by pass, a black line down column 4001.
void WriteInterlacedLinedPng(const std::filesystem::path& path) {
  constexpr int kWidth = 8200, kHeight = 2050, kLine = 4001;
  FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) throw std::runtime_error("cannot write " + path.string());
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t{kWidth} * 3, 255);
  for (int c = 0; c < 3; ++c) row[size_t{kLine} * 3 + static_cast<size_t>(c)] = 0;
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < kHeight; ++y) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

TEST_F(LargeImage, AnInterlacedPngIsReducedPassByPassAndKeepsItsLine) {
  const auto image = folder_ / "interlaced.png";
  WriteInterlacedLinedPng(image);
  const DecodedImage decoded = DecodeImage(test::ReadBytes(image), {});
  // Its rows come in any order, so its reduction keeps the smaller bound.
  ASSERT_EQ(decoded.factor, 3);
  ASSERT_EQ(decoded.width, 2734);
  ASSERT_EQ(decoded.height, 684);
  for (const int y : {0, 300, 683}) {
    EXPECT_EQ(decoded.Row(y)[1333 * 3], 0) << y;
    EXPECT_EQ(decoded.Row(y)[1332 * 3], 255) << y;
    EXPECT_EQ(decoded.Row(y)[1334 * 3], 255) << y;
  }
}

// JPEG's DCT scaling and libwebp's scaler do part or all of the reduction; they average, so
// the colours are near, not exact.
class ScaledFormat : public testing::TestWithParam<Writer> {
 protected:
  void SetUp() override { folder_ = test::FreshTestFolder("grafmess-scaled-"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_P(ScaledFormat, KeepsItsPlaceAndColours) {
  const auto path = folder_ / GetParam().file;
  GetParam().write(path, Squares(2));
  const DecodedImage decoded = DecodeImage(test::ReadBytes(path), {});
  ASSERT_EQ(decoded.factor, 2);
  EXPECT_EQ(decoded.width, 2600);
  EXPECT_EQ(decoded.height, 1700);
  const auto near = [&](int x, int y, uint32_t colour) {
    const uint8_t* p = decoded.Row(y) + x * 3;
    for (int c = 0; c < 3; ++c) {
      const int want = static_cast<int>(colour >> (16 - 8 * c) & 0xFF);
      if (std::abs(p[c] - want) > 12) return false;
    }
    return true;
  };
  EXPECT_TRUE(near(700, 550, 0x000000));
  EXPECT_TRUE(near(1750, 1000, 0xD02020));
  EXPECT_TRUE(near(500, 1300, 0x2040C0));
  EXPECT_TRUE(near(1150, 1000, 0xFFFFFF));
  // Just inside and outside the black square's left edge, at x = 300 of the reduced picture.
  EXPECT_TRUE(near(302, 550, 0x000000));
  EXPECT_TRUE(near(297, 550, 0xFFFFFF));
}

INSTANTIATE_TEST_SUITE_P(Readers, ScaledFormat,
                         testing::Values(Writer{"Jpeg", "photo.jpg",
                                                [](const auto& p, const auto& picture) {
                                                  WriteJpegFile(p, picture);
                                                }},
                                         Writer{"Webp", "chart.webp", WriteWebpFile}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Sides that are no multiple of the factor: the scaler's pixels still lie where the image's
// coordinates say, out to the far edges.
TEST_F(LargeImage, AScaledWebpKeepsItsLinesInPlaceAtTheFarEdges) {
  RgbPicture picture{5003, 4001, std::vector<uint8_t>(size_t{5003} * 4001 * 3, 255)};
  picture.Fill(4990, 0, 4994, 4001, 0x000000);
  picture.Fill(0, 3990, 5003, 3994, 0x000000);
  const auto path = folder_ / "edges.webp";
  WriteWebpFile(path, picture);
  const DecodedImage decoded = DecodeImage(test::ReadBytes(path), {});
  ASSERT_EQ(decoded.factor, 2);
  ASSERT_EQ(decoded.origin_x, 0);
  const auto grey = [&](int x, int y) { return int{decoded.Row(y)[x * 3]}; };
  for (const int y : {0, 1000, 1990}) {
    EXPECT_LE(grey(2495, y), 12) << y;
    EXPECT_LE(grey(2496, y), 12) << y;
    EXPECT_GE(grey(2494, y), 243) << y;
    EXPECT_GE(grey(2497, y), 243) << y;
  }
  for (const int x : {0, 1000, 2490}) {
    EXPECT_LE(grey(x, 1995), 12) << x;
    EXPECT_LE(grey(x, 1996), 12) << x;
    EXPECT_GE(grey(x, 1994), 243) << x;
    EXPECT_GE(grey(x, 1997), 243) << x;
  }
}

TEST_F(LargeImage, APdfPageOverTheBoundRendersAtALowerResolution) {
  // 8000 x 6000 points at 150 dpi are 16667 x 12500 pixels; the page renders at a fifth.
  WritePdfFile(folder_ / "poster.pdf", 8000, 6000);
  const ImportRun run =
      RunGrafmess(folder_, {"--import", (folder_ / "poster.pdf").string(), "--output", "POSTER"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "POSTER.PCX 0,0 639,0 639,479 0,479\n");
}

TEST_F(LargeImage, APageThatRendersForHoursIsRefusedAfterItsTenSeconds) {
  const auto image = folder_ / "forms.pdf";
  WriteNestedFormsPdf(image);
  ASSERT_LT(std::filesystem::file_size(image), 8192u);
  const ImportRun run = RunGrafmess(folder_, {"--import", image.string(), "--output", "FORMS"});
  EXPECT_EQ(run.status, 65);
  EXPECT_NE(run.err.find("the page takes too long to render"), std::string::npos) << run.err;
  // Nothing is written, not even the stopped renderer's core file.
  EXPECT_EQ(test::FileNames(folder_), std::vector<std::string>{"forms.pdf"});
}

}  // namespace
}  // namespace import_test
