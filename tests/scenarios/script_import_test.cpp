// A script's import line: the picture goes into the folder as --import puts it, and from the main
// menu the program is led to show it; elsewhere it is only written, and a bad file stops nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "scenario.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

constexpr const char* kPhoto = "LINEAR-photo.jpg";
// The picture --import makes of the photo.
constexpr const char* kPicture = "LINEAR-P.PCX";

class ScriptImport : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    loads_import_ = true;
    const std::filesystem::path samples = GRAFMESS_SAMPLES;
    if (!std::filesystem::exists(samples / kPhoto)) GTEST_SKIP() << "no sample photo";
    PutStartPicture();
    // Pictures before and after the new one in the list, so that the choice must move.
    std::filesystem::copy_file(samples / "LINE2.PCX", folder_ / "LINE2.PCX");
    std::filesystem::copy_file(samples / "SLANTED.PCX", folder_ / "SLANTED.PCX");
    std::filesystem::create_directory(folder_ / "in");
    std::filesystem::copy_file(samples / kPhoto, folder_ / "in" / kPhoto);
  }

  // The picture --import gives of the photo, made in a folder of its own.
  std::string ImportedPicture() {
    std::filesystem::create_directory(folder_ / "alone");
    const Result made = Run({"--import", "in/" + std::string(kPhoto), "--dir", "alone"});
    EXPECT_EQ(made.status, 0) << made.stderr_text;
    std::filesystem::path put;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "alone"))
      put = entry.path();
    EXPECT_EQ(put.filename(), kPicture);
    return test::ReadText(put);
  }

  size_t Count(const Result& result, const std::string& line) {
    return static_cast<size_t>(std::count(result.log.begin(), result.log.end(), line));
  }
};

// The import chooses the new picture as the keys of a person would: the same folder and screen as
// the picture put there first and chosen by hand, and the keys after the line are not lost
// (they come a pace after the choice, when the chooser's flush of typed-ahead keys is over).
TEST_F(ScriptImport, FromTheMainMenuTheNewPictureIsShown) {
  const std::string expected = ImportedPicture();
  // Quicker than the choice takes: written times alone would fall inside it.
  const std::string after = "pace 0.05\nshot shown.png\nkey Right\nkey Right\nshot menu.png\n";
  const Result imported = RunScript("import in/" + std::string(kPhoto) + "\n" + after);
  ASSERT_EQ(imported.status, 0) << imported.stderr_text;
  EXPECT_EQ(imported.stderr_text, "");
  EXPECT_EQ(test::ReadText(folder_ / kPicture), expected);
  EXPECT_TRUE(HasLine(imported, "96 17 LINEAR-P PCX "));
  const hw::Frame shown = Screenshot("shown.png");
  const hw::Frame menu = Screenshot("menu.png");

  // By hand: the picture is there, the chooser opened, two entries down (LINE2, LINEAR-P).
  std::filesystem::remove(folder_ / "s.txt");
  const Result by_hand = RunScript("key Right\nkey Enter\nwait 2\nkey Down\nkey Enter\n" + after);
  ASSERT_EQ(by_hand.status, 0) << by_hand.stderr_text;
  EXPECT_EQ(Screenshot("shown.png").rgb, shown.rgb);
  EXPECT_EQ(Screenshot("menu.png").rgb, menu.rgb);
  EXPECT_NE(shown.rgb, menu.rgb);
}

// With a box open the picture is only written: no key goes to the box, whose list stays as it
// was; Escape then closes it.
TEST_F(ScriptImport, WithTheChooserOpenThePictureIsOnlyWritten) {
  const Result result = RunScript("key Right\nkey Enter\nwait 2\nimport in/" + std::string(kPhoto) +
                                  " whole\nshot list.png\nkey Esc\n");
  ASSERT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_TRUE(std::filesystem::exists(folder_ / kPicture));
  EXPECT_EQ(Count(result, "80 17 LINE2    PCX "), 1u);
  EXPECT_FALSE(HasLine(result, "96 17 LINEAR-P PCX "));
  EXPECT_TRUE(HasLine(result, "96 17 SLANTED  PCX "));
}

// A file that cannot be imported: one line naming the script line, and the script goes on.
TEST_F(ScriptImport, ABadFileIsReportedAndTheRunGoesOn) {
  WriteFile("in/broken.png", std::string("not a picture"));
  const Result result = RunScript(
      "key Right\nimport in/broken.png\nimport in/none.png\n"
      "key Enter\nwait 2\nkey Esc\n");
  EXPECT_EQ(result.status, 0);
  const std::string& errors = result.stderr_text;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
  EXPECT_EQ(errors.find("grafmess: s.txt:2: cannot import in/broken.png: "), 0u) << errors;
  EXPECT_NE(errors.find("grafmess: s.txt:3: cannot import in/none.png: "), std::string::npos)
      << errors;
  EXPECT_TRUE(HasLine(result, "80 17 LINE2    PCX "));
  EXPECT_FALSE(std::filesystem::exists(folder_ / kPicture));
}

}  // namespace
}  // namespace scenario
