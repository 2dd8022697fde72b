// The import's way into the folder: what is checked before the picture's line goes out, what a
// run leaves when it cannot finish, and how a dropped picture shares the folder with imports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "front/import_command.h"
#include "hw/dos_drive.h"
#include "image_files.h"
#include "import_run.h"
#include "scenarios/scenario.h"
#include "support/drive_faults.h"
#include "support/temp_folder.h"

namespace import_test {
namespace {

// `grafmess --import` whose standard output is a pipe already full: the run stops as it writes
// the picture's line, holding the folder's names, until the test reads the pipe.
class StalledImport {
 public:
  StalledImport(const std::filesystem::path& folder, const std::vector<std::string>& args)
      : err_(test::MakeTempFolder("grafmess-stalled-import-") / "err") {
    int ends[2];
    if (pipe(ends) != 0) return;
    read_end_ = ends[0];
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const std::string filler(4096, 'x');
    while (write(ends[1], filler.data(), filler.size()) > 0) {
    }
    fcntl(ends[1], F_SETFL, 0);
    child_ = fork();
    if (child_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      dup2(ends[1], 1);
      dup2(open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      close(ends[0]);
      ExecGrafmess(args);
    }
    close(ends[1]);
  }
  ~StalledImport() {
    if (child_ > 0) Finish();
    std::filesystem::remove_all(err_.parent_path());
  }

  // Reads the pipe to its end and waits for the run: its status and the line it printed.
  ImportRun Finish() {
    ImportRun run;
    std::string out;
    char buffer[4096];
    for (ssize_t got; (got = read(read_end_, buffer, sizeof buffer)) != 0;) {
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      out.append(buffer, static_cast<size_t>(got));
    }
    close(read_end_);
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = out.substr(std::min(out.find_first_not_of('x'), out.size()));
    run.err = test::ReadText(err_);
    return run;
  }

 private:
  std::filesystem::path err_;
  int read_end_ = -1;
  pid_t child_ = -1;
};

// The scratch file of a picture on its way into `folder`, if one is there.
std::optional<std::filesystem::path> ScratchFile(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".grafmess-")) return entry.path();
  }
  return std::nullopt;
}

// What the window's title says after a drop of `file` into the folder `drive` holds.
std::string DroppedTitle(const std::filesystem::path& file, hw::DosDrive& drive) {
  return front::DropTitleText(file, front::ImportIntoFolder(file, drive, {}));
}

class ImportFolder : public scenario::ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    WritePngFile(folder_ / "chart.png", TestPicture(320, 240));
  }
  std::vector<std::string> FolderNames() const { return test::FileNames(folder_); }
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

// Once the line is out, only another file taking the name may still stop the put: a replacement
// has taken over the old file's permissions before the line goes out.
TEST_F(ImportFolder, AReplacementIsReadyBeforeItsLineGoesOut) {
  WriteFile("ziel.pcx", std::string("the old picture"));
  ASSERT_EQ(chmod((folder_ / "ziel.pcx").c_str(), 0604), 0);
  StalledImport run(folder_, {"--import", "chart.png", "--output", "ZIEL", "--force"});
  mode_t scratch_mode = 0;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       scratch_mode != 0604 && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    struct stat info {};
    const auto scratch = ScratchFile(folder_);
    if (scratch && stat(scratch->c_str(), &info) == 0) scratch_mode = info.st_mode & 07777;
  }
  EXPECT_EQ(scratch_mode, 0604u) << "while the line waits to go out";
  const ImportRun finished = run.Finish();
  EXPECT_EQ(finished.status, 0) << finished.err;
  EXPECT_EQ(finished.out.rfind("ZIEL.PCX ", 0), 0u) << finished.out;
}

// A picture dropped on the window while an import's line waits to go out does not take the name
// that line announces: it waits a while for the folder, and then says the folder is busy.
TEST_F(ImportFolder, ADropLeavesTheNameAnImportAnnounced) {
  StalledImport run(folder_, {"--import", "chart.png"});
  // The run holds the folder's names once a lock of them is refused.
  const int probe = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       flock(probe, LOCK_EX | LOCK_NB) == 0 && std::chrono::steady_clock::now() < until;) {
    flock(probe, LOCK_UN);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  close(probe);
  hw::DosDrive drive(folder_);
  EXPECT_EQ(DroppedTitle(folder_ / "chart.png", drive),
            "GRAFMESS - chart.png not imported: the folder is busy");
  const ImportRun finished = run.Finish();
  EXPECT_EQ(finished.status, 0) << finished.err;
  EXPECT_EQ(finished.out.rfind("CHART.PCX ", 0), 0u) << finished.out;
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"CHART.PCX", "chart.png"}));
  // With the folder free again, the drop takes the next name.
  EXPECT_EQ(DroppedTitle(folder_ / "chart.png", drive),
            "GRAFMESS - chart.png imported as CHART~1.PCX");
}

// A dropped picture's name nobody has seen yet: whatever takes it between the choice and the put
// (a file, a folder), the picture goes on to the next free name.
TEST_F(ImportFolder, ADropWhoseNameIsTakenMeanwhileTakesTheNextOne) {
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> take;
  } cases[] = {
      {"a file", [](const std::filesystem::path& name) { test::WriteText(name, "came first"); }},
      {"a folder",
       [](const std::filesystem::path& name) { std::filesystem::create_directory(name); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hw::DosDrive drive(folder_);
    bool taken = false;
    test::FaultsOf(drive).BeforeReplace([&] {
      if (!std::exchange(taken, true)) c.take(folder_ / "CHART.PCX");
    });
    EXPECT_EQ(DroppedTitle(folder_ / "chart.png", drive),
              "GRAFMESS - chart.png imported as CHART~1.PCX");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"CHART.PCX", "CHART~1.PCX", "chart.png"}));
    std::filesystem::remove_all(folder_ / "CHART.PCX");
    std::filesystem::remove(folder_ / "CHART~1.PCX");
  }
}

}  // namespace
}  // namespace import_test
