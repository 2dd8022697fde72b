// The binary's answers to its command line and script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "scenario.h"

namespace scenario {
namespace {

using CommandLine = ScenarioTest;

TEST_F(CommandLine, ABadScriptLineIsAUsageErrorNamingFileAndLine) {
  PutStartPicture();
  const Result result = RunScript("key Right\n# fine\nkey Rigth\n");
  EXPECT_EQ(result.status, 64);
  EXPECT_NE(result.stderr_text.find("s.txt:3: no key named \"Rigth\""), std::string::npos)
      << result.stderr_text;
}

TEST_F(CommandLine, UsageErrorsAndHelp) {
  EXPECT_EQ(Run({"--headless", "--bogus"}).status, 64);
  EXPECT_EQ(Run({"--script", "s.txt"}).status, 64);
  EXPECT_EQ(Run({"--headless", "--dir", "no-such-folder"}).status, 64);
  EXPECT_EQ(Run({"--headless", "--script", "missing.txt"}).status, 64);
  EXPECT_EQ(Run({"--help"}).status, 0);
  EXPECT_EQ(Run({"--version"}).status, 0);
}

// Option files lie relative to the working directory, the program's files in --dir.
TEST_F(CommandLine, DirIsTheProgramsFolderAndOutputFilesFollowTheWorkingDirectory) {
  std::filesystem::create_directories(folder_ / "drive");
  std::filesystem::create_directories(folder_ / "out");
  PutStartPicture();
  std::filesystem::rename(folder_ / "grafmess.pic", folder_ / "drive" / "grafmess.pic");
  const Result result = RunScript("key Right\nshot out/mid.png\n", {"--dir", "drive"});
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_TRUE(HasLine(result, "0 7 Datei"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "out" / "mid.png"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "end.png"));
}

TEST_F(CommandLine, AShotThatCannotBeWrittenDoesNotPassForSuccess) {
  PutStartPicture();
  const Result result = RunScript("shot no/such/folder.png\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.stderr_text.find("no/such/folder.png"), std::string::npos);
}

// Anything but a regular file ends the run at once: a FIFO would wait for a writer for ever, a
// folder would run as an empty script, a device would be read without end.
TEST_F(CommandLine, AScriptThatIsNoRegularFileIsAUsageError) {
  PutStartPicture();
  ASSERT_EQ(mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directories(folder_ / "folder");
  for (const std::string script : {"fifo", "folder", "/dev/zero"}) {
    const Result result = Run({"--headless", "--script", script});
    EXPECT_EQ(result.status, 64) << script;
    EXPECT_NE(result.stderr_text.find(script + " is not a regular file"), std::string::npos)
        << result.stderr_text;
  }
}

TEST_F(CommandLine, AFailingWriteOfTheTextLogDoesNotPassForSuccess) {
  PutStartPicture();
  WriteFile("s.txt", "key Right\n");
  const Result result = Run({"--headless", "--script", "s.txt", "--text-log", "/dev/full"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.stderr_text.find("cannot write /dev/full"), std::string::npos)
      << result.stderr_text;
}

}  // namespace
}  // namespace scenario
