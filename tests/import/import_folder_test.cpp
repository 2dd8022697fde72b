// The import's way into the folder: what is checked before the picture's line goes out, what a
// run leaves when it cannot finish, and how a dropped picture shares the folder with imports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_files.h"
#include "import_run.h"
#include "scenarios/scenario.h"

namespace import_test {
namespace {

class ImportFolder : public scenario::ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    WritePngFile(folder_ / "chart.png", TestPicture(320, 240));
  }
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A folder that is not there is a usage error whatever else is wrong with the run.
TEST_F(ImportFolder, AMissingFolderIsAUsageErrorEvenWithoutStandardOutput) {
  for (const Output output : {Output::kKept, Output::kClosed}) {
    const ImportRun run =
        RunGrafmess(folder_, {"--import", "chart.png", "--dir", "no such folder"}, output);
    EXPECT_EQ(run.status, 64) << run.err;
    EXPECT_NE(run.err.find("no such folder"), std::string::npos) << run.err;
  }
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"chart.png"});
}

// A reader that went away (`| true`) is a line that cannot be written: the run says so and
// leaves nothing, not even the picture's scratch file.
TEST_F(ImportFolder, AReaderThatWentAwayLeavesNothing) {
  const ImportRun run = RunGrafmess(folder_, {"--import", "chart.png"}, Output::kBrokenPipe);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"chart.png"});
}

}  // namespace
}  // namespace import_test
