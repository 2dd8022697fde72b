// An image opened once for a view and imported from what was decoded: the same frame and the
// same picture byte for byte as the import that reads the file itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hw/dos_drive.h"
#include "image_files.h"
#include "import/import.h"
#include "support/temp_folder.h"
#include "test_charts.h"

namespace import_test {
namespace {

using image_import::ImportRequest;
using image_import::ImportResult;
using image_import::ImportStatus;

class OpenedImage : public testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The picture the result holds, put in the folder under `name`.
  std::string Put(ImportResult& result, const std::string& name) {
    EXPECT_EQ(result.status, ImportStatus::kReady) << result.reason;
    int error_number = 0;
    drive_.Commit(result.picture, name, hw::Placement::kNew, error_number);
    EXPECT_EQ(error_number, 0);
    return test::ReadText(folder_ / name);
  }

  ImportRequest Request(const std::filesystem::path& image) {
    ImportRequest request;
    request.image = image;
    request.drive = &drive_;
    return request;
  }

  std::filesystem::path folder_ = test::MakeTempFolder("grafmess-opened-");
  hw::DosDrive drive_{folder_};
};

// A photo of a chart: the frame is found once for the view and the picture made from what the
// view holds is the one the file gives.
TEST_F(OpenedImage, GivesTheFrameAndThePictureTheFileGives) {
  Sheet sheet(1500, 1100);
  DrawChart(sheet, 240, 160, 1380, 900, {.grid = true}, 2);
  const Camera camera = Tilted(sheet, 1600, 1200, 0.08, 2, 0.8);
  const std::filesystem::path photo = folder_ / "photo.png";
  WritePngFile(photo, Photograph(sheet, camera));

  ImportResult direct = image_import::ImportImage(Request(photo));
  const image_import::OpenedImage opened = image_import::OpenImage(Request(photo));
  ASSERT_TRUE(opened.ok) << opened.reason;
  ASSERT_TRUE(opened.frame.has_value());
  ASSERT_TRUE(direct.frame.has_value());
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ((*opened.frame)[i].x, (*direct.frame)[i].x) << i;
    EXPECT_EQ((*opened.frame)[i].y, (*direct.frame)[i].y) << i;
  }
  EXPECT_EQ(opened.chart, direct.chart);
  EXPECT_EQ(opened.charts, direct.charts);

  ImportResult from_view = image_import::ImportDecoded(Request(photo), opened.image);
  EXPECT_EQ(from_view.series_base, direct.series_base);
  EXPECT_EQ(Put(from_view, "A.PCX"), Put(direct, "B.PCX"));

  // Corners given: the same as given to the file's import.
  ImportRequest cornered = Request(photo);
  cornered.corners = std::array<double, 8>{300, 250, 1300, 240, 1320, 950, 280, 960};
  cornered.corner_source = image_import::CornerSource::kGiven;
  ImportResult given_direct = image_import::ImportImage(cornered);
  ImportResult given_view = image_import::ImportDecoded(cornered, opened.image);
  EXPECT_EQ(Put(given_view, "C.PCX"), Put(given_direct, "D.PCX"));

  // Decoded elsewhere (as a browser's own decoder hands the pixels over): the same frame.
  const image_import::OpenedImage handed = image_import::OpenDecoded(Request(photo), opened.image);
  ASSERT_TRUE(handed.ok) << handed.reason;
  ASSERT_TRUE(handed.frame.has_value());
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ((*handed.frame)[i].x, (*opened.frame)[i].x) << i;
    EXPECT_EQ((*handed.frame)[i].y, (*opened.frame)[i].y) << i;
  }
  EXPECT_EQ(handed.chart, opened.chart);
}

// The view's preview is the picture before its colours are reduced: the frame lies where the
// import puts the corners, and corners the import refuses are refused.
TEST_F(OpenedImage, PreviewShowsTheFrameWhereTheImportPutsTheCorners) {
  Sheet sheet(900, 700);
  DrawChart(sheet, 150, 100, 800, 600, {}, 3);
  const std::filesystem::path chart = folder_ / "chart.png";
  WritePngFile(chart, Photograph(sheet, Tilted(sheet, 900, 700, 0.05, 1, 0.85)));
  ImportResult direct = image_import::ImportImage(Request(chart));
  ASSERT_TRUE(direct.frame.has_value());
  const image_import::OpenedImage opened = image_import::OpenImage(Request(chart));
  ASSERT_TRUE(opened.ok) << opened.reason;
  std::array<double, 8> corners{};
  for (size_t i = 0; i < 4; ++i) {
    corners[2 * i] = (*direct.frame)[i].x;
    corners[2 * i + 1] = (*direct.frame)[i].y;
  }
  const std::vector<uint8_t> rgb = image_import::StraightenedPicture(opened.image, corners);
  ASSERT_EQ(rgb.size(), size_t{640} * 480 * 3);
  for (const image_import::PixelPosition& corner : direct.corners) {
    const uint8_t* pixel = &rgb[(static_cast<size_t>(corner.row) * 640 + corner.column) * 3];
    EXPECT_LT(pixel[0] + pixel[1] + pixel[2], 3 * 128) << corner.column << "," << corner.row;
  }
  EXPECT_THROW(image_import::StraightenedPicture(opened.image, {10, 10, 12, 10, 12, 12, 10, 12}),
               image_import::ImportFailure);
}

// No frame: the view starts at the image's corners (none given), and what cannot be read says why.
TEST_F(OpenedImage, WithoutAFrameGivesNoneAndAnUnreadableFileSaysWhy) {
  const std::filesystem::path plain = folder_ / "plain.png";
  WritePngFile(plain, TestPicture(300, 200));
  const image_import::OpenedImage opened = image_import::OpenImage(Request(plain));
  ASSERT_TRUE(opened.ok) << opened.reason;
  EXPECT_FALSE(opened.frame.has_value());
  EXPECT_EQ(opened.image.source_width, 300);
  EXPECT_EQ(opened.image.source_height, 200);

  const std::filesystem::path broken = folder_ / "broken.png";
  test::WriteBytes(broken, std::vector<uint8_t>{0x89, 'P', 'N', 'G'});
  const image_import::OpenedImage refused = image_import::OpenImage(Request(broken));
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.reason, "");
}

}  // namespace
}  // namespace import_test
