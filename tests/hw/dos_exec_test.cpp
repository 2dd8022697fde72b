#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "dos_test_folder.h"
#include "hw/dos_drive.h"
#include "support/test_host.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at) + "<no CRLF>");
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

class DosExecTest : public ::testing::Test {
 protected:
  DosExecTest() : machine(Config(folder.path())) {}
  static hw::PcConfig Config(const std::filesystem::path& path) {
    hw::PcConfig config;
    config.folder = path;
    return config;
  }
  void Run(std::string_view command) {
    machine.pc.drive().Execute(
        command, [this](std::string_view text) { printed += text; }, machine.host, machine.pc);
  }
  void Stamp(const std::string& name) {
    const std::time_t stamp = hw_test::LocalTime(2026, 5, 14, 14, 5, 0);
    const timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder.path() / name).c_str(), times, 0), 0);
  }
  void Executable(const std::string& name, const std::string& script) {
    folder.Write(name, script);
    chmod((folder.path() / name).c_str(), 0755);
  }

  hw_test::TempFolder folder;
  test::TestMachine machine;
  std::string printed;
};

TEST_F(DosExecTest, DirWritesADosListingInNameFieldOrder) {
  for (const char* name : {"b.pcx", "A.PCX", "A-B.PCX", "grafmess.pic", "readme"}) {
    folder.Write(name, std::string(std::strlen(name), 'x'));
    Stamp(name);
  }
  Run("DIR *.PCX > FILELIST.TMP");
  EXPECT_EQ(printed, "");
  const std::vector<std::string> lines = Lines(folder.Read("FILELIST.TMP"));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], " Volume in drive C has no label");
  EXPECT_EQ(lines[1], " Directory of C:\\");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "A        PCX         5 05-14-26   2:05p");
  EXPECT_EQ(lines[4], "A-B      PCX         7 05-14-26   2:05p");
  EXPECT_EQ(lines[5], "B        PCX         5 05-14-26   2:05p");
  EXPECT_EQ(lines[6], "        3 file(s)             17 bytes");
  EXPECT_TRUE(lines[7].ends_with(" bytes free")) << lines[7];
  // The chooser takes exactly the lines with PCX after column 8 as files.
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t at = lines[i].find("PCX");
    EXPECT_EQ(at != std::string::npos && at >= 8, i >= 3 && i <= 5) << lines[i];
  }
}

TEST_F(DosExecTest, DirIsCaseInsensitiveAndOverwritesTheListFileItHolds) {
  folder.Write("Kurve.PCX", "k");
  folder.Write("filelist.tmp", std::string(5000, 'o'));
  Run("dir *.pcx > filelist.tmp");
  EXPECT_FALSE(folder.Exists("FILELIST.TMP"));
  const std::vector<std::string> lines = Lines(folder.Read("filelist.tmp"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(lines[3].starts_with("KURVE    PCX         1 ")) << lines[3];
}

TEST_F(DosExecTest, DirWithoutMatchesSaysFileNotFound) {
  folder.Write("GRAFMESS.PIC", "p");
  Run("DIR *.PCX > FILELIST.TMP");
  EXPECT_EQ(Lines(folder.Read("FILELIST.TMP")),
            (std::vector<std::string>{" Volume in drive C has no label", " Directory of C:\\", "",
                                      "File not found"}));
}

TEST_F(DosExecTest, DirIntoAnUnwritableFileSaysAccessDeniedAndWritesNothing) {
  folder.Write("A.PCX", "a");
  machine.pc.drive().FailCreates(true);
  Run("DIR *.PCX > FILELIST.TMP");
  EXPECT_EQ(printed, "Access denied\r\n");
  EXPECT_FALSE(folder.Exists("FILELIST.TMP"));
  printed.clear();
  std::filesystem::create_directory(folder.path() / "FILELIST.TMP");
  Run("DIR *.PCX > FILELIST.TMP");
  EXPECT_EQ(printed, "Access denied\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "FILELIST.TMP"));
}

TEST_F(DosExecTest, ProgramRunsInTheFolderWithEmptyInputAndItsArguments) {
  Executable("infobild.exe", "#!/bin/sh\npwd > ran.txt\ncat >> ran.txt\necho \"$@\" >> ran.txt\n");
  Run("INFOBILD.EXE eins  zwei");
  EXPECT_EQ(printed, "");
  EXPECT_EQ(folder.Read("ran.txt"),
            std::filesystem::canonical(folder.path()).string() + "\neins zwei\n");
  EXPECT_EQ(machine.host.programs_started(), 1);
  EXPECT_EQ(machine.host.programs_ended(), 1);
}

TEST_F(DosExecTest, WhatCannotRunIsABadCommand) {
  folder.Write("HANDBUCH.EXE", "MZ not for this machine");  // not executable here
  std::filesystem::create_symlink("/bin/true", folder.path() / "LINK.EXE");
  Executable("TOOL.BAT", "#!/bin/sh\ntouch ran.txt\n");
  for (const char* command : {"HANDBUCH.EXE", "NOPE.EXE", "LINK.EXE", "TOOL.BAT",
                              "FORMAT C:", "..\\X.EXE", "/bin/true"}) {
    printed.clear();
    Run(command);
    EXPECT_EQ(printed, "Bad command or file name\r\n") << command;
  }
  EXPECT_FALSE(folder.Exists("ran.txt"));
  EXPECT_EQ(machine.host.programs_started(), machine.host.programs_ended());
  printed.clear();
  Run("   ");
  EXPECT_EQ(printed, "");
}

}  // namespace
