/*
 * Runs command lines through the emulated PC's command executor over a temporary host folder.
 * Results are read back from three places: the text a command prints, the files it leaves in the
 * folder, and the characters in screen memory. Redirected DIR listings are checked line by line;
 * program names must either start a built-in companion or give the bad command message, and no
 * host file may run. The printed text gathers over successive runs in one test, so a test that
 * expects a fresh message clears it first.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "dos_test_folder.h"
#include "hw/dos_commands.h"
#include "hw/dos_drive.h"
#include "hw/keyboard.h"
#include "support/drive_faults.h"
#include "support/test_host.h"

namespace {

// Splits at CRLF and marks an unterminated tail, so "a\r\nb" gives "a" and "b<no CRLF>" and a
// missing line end fails the comparison. Empty text gives no lines, and a final CRLF adds no empty
// one.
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
  // The folder member is declared before the machine, so its path exists here and it outlives the
  // machine on destruction.
  DosExecTest() : machine(Config(folder.path())) {}
  static hw::PcConfig Config(const std::filesystem::path& path) {
    hw::PcConfig config;
    config.folder = path;
    return config;
  }
  void Run(std::string_view command) {
    machine.pc.commands().Execute(
        command, [this](std::string_view text) { printed += text; }, machine.host, machine.pc);
  }
  void Stamp(const std::string& name) {
    // 14:05 local time is what the listing shows as 2:05p.
    const std::time_t stamp = hw_test::LocalTime(2026, 5, 14, 14, 5, 0);
    const timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder.path() / name).c_str(), times, 0), 0);
  }
  void Executable(const std::string& name, const std::string& script) {
    folder.Write(name, script);
    // The execute bits matter: without them the host could not run the script, and a missing
    // ran.txt would prove nothing.
    chmod((folder.path() / name).c_str(), 0755);
  }

  hw_test::TempFolder folder;
  test::TestMachine machine;
  std::string printed;
};

TEST_F(DosExecTest, DirWritesADosListingInNameFieldOrder) {
  // Each file is as long as its name, so the three matches hold 5 + 7 + 5 = 17 bytes. A must
  // precede A-B: in the padded name field a space sorts before '-', whereas in the plain names '-'
  // sorts before '.' and would reverse them.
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
  // Free space depends on the host disk, so only the wording is checked.
  EXPECT_TRUE(lines[7].ends_with(" bytes free")) << lines[7];
  // The chooser takes exactly the lines with PCX after column 8 as files.
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t at = lines[i].find("PCX");
    EXPECT_EQ(at != std::string::npos && at >= 8, i >= 3 && i <= 5) << lines[i];
  }
}

TEST_F(DosExecTest, DirIsCaseInsensitiveAndOverwritesTheListFileItHolds) {
  folder.Write("Kurve.PCX", "k");
  // Longer than the new listing, so old bytes left behind would show up as extra lines.
  folder.Write("filelist.tmp", std::string(5000, 'o'));
  Run("dir *.pcx > filelist.tmp");
  // On a case-sensitive host this shows that the lower-case file was reused, with no second one
  // made beside it.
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
  test::FaultsOf(machine.pc.drive()).FailCreates(true);
  Run("DIR *.PCX > FILELIST.TMP");
  EXPECT_EQ(printed, "Access denied\r\n");
  EXPECT_FALSE(folder.Exists("FILELIST.TMP"));
  printed.clear();
  std::filesystem::create_directory(folder.path() / "FILELIST.TMP");
  Run("DIR *.PCX > FILELIST.TMP");
  EXPECT_EQ(printed, "Access denied\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "FILELIST.TMP"));
}

// The first characters of a text-mode row.
std::string TextRow(hw::Pc& pc, int row) {
  std::string text;
  for (int column = 0; column < 80; ++column) {
    // A cell is two bytes with the character first, so row 3 starts at offset 480.
    text +=
        static_cast<char>(pc.Peek(hw::kCgaSegment, static_cast<uint16_t>(2 * (row * 80 + column))));
  }
  return text;
}

TEST_F(DosExecTest, CompanionsRunBuiltInAndNeverAHostFileOfTheirName) {
  machine.pc.drive().ShowCompanions(true);
  // A file of the folder under a companion's name would leave ran.txt if it were run.
  for (const char* name : {"INFOBILD.EXE", "infobild.com", "HANDBUCH.EXE"}) {
    Executable(name, "#!/bin/sh\ntouch ran.txt\n");
  }
  struct Case {
    const char* command;
    int row;
    const char* text;
  };
  for (const Case& c : {Case{"INFOBILD.EXE", 3, "GRAFMESS V1.0"},
                        Case{"c:\\infobild eins zwei", 24, "Eine beliebige Taste"},
                        Case{"HANDBUCH", 0, " GRAFMESS V1.0 - Handbuch"}}) {
    // Queued before the run, because the test gets no turn again until the command returns.
    machine.host.ThenKeyCode(27, hw::scan::kEscape);  // leaves either program
    Run(c.command);
    EXPECT_EQ(printed, "") << c.command;
    EXPECT_NE(TextRow(machine.pc, c.row).find(c.text), std::string::npos) << c.command;
  }
  EXPECT_FALSE(folder.Exists("ran.txt"));
  EXPECT_EQ(machine.host.programs_started(), 3);
  EXPECT_EQ(machine.host.programs_ended(), 3);
  EXPECT_FALSE(machine.host.events_pending()) << "each program waited for its key";
}

TEST_F(DosExecTest, WhatIsNoCompanionIsABadCommand) {
  folder.Write("HANDBUCH.EXE", "MZ");
  Executable("TOOL.EXE", "#!/bin/sh\ntouch ran.txt\n");
  Executable("INFOBILD.EXE", "#!/bin/sh\ntouch ran.txt\n");
  std::filesystem::create_symlink("/bin/true", folder.path() / "LINK.EXE");
  for (const bool companions : {false, true}) {
    machine.pc.drive().ShowCompanions(companions);
    std::vector<std::string> commands = {"TOOL.EXE",  "TOOL",      "NOPE.EXE",  "LINK.EXE",
                                         "FORMAT C:", "..\\X.EXE", "/bin/true", "HANDBUCH.BAT"};
    // These two names are bad commands only while the companions are hidden, even though host
    // files of those names exist.
    if (!companions) commands.insert(commands.end(), {"HANDBUCH.EXE", "INFOBILD"});
    for (const std::string& command : commands) {
      printed.clear();
      Run(command);
      EXPECT_EQ(printed, "Bad command or file name\r\n") << command << ", " << companions;
    }
  }
  EXPECT_FALSE(folder.Exists("ran.txt"));
  EXPECT_EQ(machine.host.programs_started(), 0);
  printed.clear();
  // A blank command is no error and prints nothing.
  Run("   ");
  EXPECT_EQ(printed, "");
}

}  // namespace
