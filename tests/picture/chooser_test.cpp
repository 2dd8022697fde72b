/*
 * Checks how the pictures of a folder are listed and how one is chosen from the list. The first
 * tests hand text of a DOS directory listing to the helpers that cut out entries, make file names
 * and build the table. The others run the whole chooser on a machine whose drive C: is a private
 * folder. Files are put there, faults set and keys scheduled before ChoosePicture is called,
 * because the call returns only once a key has ended it or its message. Then the returned name,
 * the log of drawn texts, the screen and the folder are checked.
 */
#include "picture/chooser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hw/dos_drive.h"
#include "hw/keyboard.h"
#include "picture/chooser_listing.h"
#include "picture/pcxheadr.h"
#include "support/drive_faults.h"
#include "ui/ui_fixture.h"

namespace picture_test {
namespace {

// An entry is the first twelve characters of a line that has PCX behind the name field. PCX inside
// the name does not count: PCXDATEN TXT gives nothing.
TEST(ChooserListing, FileLinesHavePcxFromColumnNineOn) {
  struct Case {
    const char* line;
    const char* entry;
  };
  for (const Case& c : {
           Case{"BILD1    PCX     28910 05-14-26   3:30p", "BILD1    PCX"},
           Case{"SCANPCX1 PCX      1000 05-14-26   3:30p", "SCANPCX1 PCX"},
           Case{"PCXBILD  PCX      1000 05-14-26   3:30p", "PCXBILD  PCX"},
           Case{"ABCDEFGH PCX", "ABCDEFGH PCX"}, Case{" Directory of C:\\", ""},
           Case{" Volume in drive C has no label", ""},
           Case{"        3 file(s)          86730 bytes", ""}, Case{"PCX", ""},
           Case{"PCXDATEN TXT        12 05-14-26   3:30p", ""},
           Case{" Directory of C:\\SCANS\\PCX", " Directory o"},  // taken, fails the check later
       }) {
    EXPECT_EQ(picture::EntryOfLine(c.line), c.entry) << c.line;
  }
}

TEST(ChooserListing, FileNamesComeFromTheNameField) {
  EXPECT_EQ(picture::FileNameOfEntry("BILD1    PCX"), "BILD1.PCX");
  EXPECT_EQ(picture::FileNameOfEntry("ABCDEFGH PCX"), "ABCDEFGH.PCX");
  EXPECT_EQ(picture::FileNameOfEntry("A        PCX"), "A.PCX");
  EXPECT_EQ(picture::FileNameOfEntry("MESSUN~1 PCX"), "MESSUN~1.PCX");
  // The results fit the first nine columns stripped of blanks: " Director" still leaves eight
  // letters.
  EXPECT_EQ(picture::FileNameOfEntry(" Directory o"), "Director.PCX");
}

TEST(ChooserListing, TableHasASlotPerLineWithTheEntriesFirst) {
  const std::vector<std::string> lines =
      picture::SplitLines(" Volume\r\n\r\nB        PCX 1\r\nA        PCX 2\r\n 2 file(s)\r\n");
  // The blank line counts, and the line end after the last line starts no sixth.
  ASSERT_EQ(lines.size(), 5u);
  // Slot 0 stays empty, the entries follow in the order of their lines, unsorted, and empty slots
  // fill the table to one more than the lines.
  EXPECT_EQ(picture::EntryTable(lines),
            (std::vector<std::string>{"", "B        PCX", "A        PCX", "", "", ""}));
}

// A private folder for each test, seen as drive C:.
hw::PcConfig FolderConfig() {
  // The test's name and the process number keep apart the folders of tests that run at the same
  // time.
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  hw::PcConfig config;
  config.folder =
      std::filesystem::temp_directory_path() /
      ("grafmess_chooser_" + std::string(info->name()) + "_" + std::to_string(getpid()));
  // Process numbers come round again, so an earlier run may have left a folder of this name.
  std::filesystem::remove_all(config.folder);
  std::filesystem::create_directories(config.folder);
  return config;
}

class ChooserTest : public ui_test::UiTest {
 protected:
  ChooserTest() : UiTest(FolderConfig()) {}
  // The base class is destroyed after this, so the machine that holds the path is still there.
  ~ChooserTest() override { std::filesystem::remove_all(folder()); }

  const std::filesystem::path& folder() { return pc().config().folder; }
  void Put(const std::string& host_name, const std::string& bytes = Header()) {
    std::ofstream(folder() / host_name, std::ios::binary) << bytes;
  }
  // As long as a PCX header, with only its first byte set: 10 marks a PCX file.
  static std::string Header() {
    std::string header(128, '\0');
    header[0] = 10;
    return header;
  }
  // A missing file reads as an empty string, so a search in it simply finds nothing.
  std::string Read(const std::string& host_name) {
    std::ifstream in(folder() / host_name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The whole line must match, blanks at its end included. For the list, the first number is 80 at
  // the top picture and grows by 16 with each one below.
  bool Logged(const std::string& line) {
    const std::vector<std::string> log = Log();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
};

TEST_F(ChooserTest, ThreePicturesAreListedInDosNameOrderAndChosen) {
  // Neither the order nor the case of these names is that of the list, so B.PCX as the second
  // shows both sorting and upper case.
  Put("c.pcx");
  Put("A.PCX");
  Put("b.Pcx");
  Put("notes.txt");
  // The list holds the DOS names; Down and Enter choose the second.
  After(400, [](hw::Pc& m) { test::TestHost::PushScan(m, hw::scan::kDown); });
  KeyAfter(410, '\r');
  EXPECT_EQ(picture::ChoosePicture(), "B.PCX");
  EXPECT_TRUE(Logged("80 17 A        PCX "));
  EXPECT_TRUE(Logged("96 17 B        PCX "));
  EXPECT_TRUE(Logged("112 17 C        PCX "));
  EXPECT_TRUE(Logged("128 15 ╚══════════════╝"));
  EXPECT_FALSE(PointerVisible());
  // FILELIST.TMP stays behind as the listing.
  EXPECT_NE(Read("FILELIST.TMP").find("B        PCX"), std::string::npos);
}

TEST_F(ChooserTest, EscapeGivesTheStartPicture) {
  Put("A.PCX");
  KeyAfter(400, '\x1b');
  // The folder holds no such file; Escape gives the name all the same.
  EXPECT_EQ(picture::ChoosePicture(), "GRAFMESS.PIC");
}

TEST_F(ChooserTest, KeysTypedWhileListingAreDiscarded) {
  Put("A.PCX");
  Put("B.PCX");
  // This Enter is there before the list is. If it were kept, it would choose A.PCX.
  PushKey('\r');
  After(400, [](hw::Pc& m) { test::TestHost::PushScan(m, hw::scan::kDown); });
  KeyAfter(410, '\r');
  EXPECT_EQ(picture::ChoosePicture(), "B.PCX");
}

TEST_F(ChooserTest, NoPictureShowsTheFourLineBoxAndGivesNo) {
  // On a patterned screen, any pixel the box fails to restore shows in the last comparison.
  FillPattern();
  const std::vector<uint32_t> before = Screen();
  Put("readme.txt");
  KeyAfter(400, ' ');
  EXPECT_EQ(picture::ChoosePicture(), "NO");
  for (const char* line : {"160 25 Es existieren keine", "176 25 Scannerbilddateien *.PCX für",
                           "192 25 das Programm GRAFMESS 1.0 im", "208 25 aktuellem Verzeichnis"}) {
    EXPECT_TRUE(Logged(line)) << line;
  }
  EXPECT_EQ(Screen(), before);
}

TEST_F(ChooserTest, AFolderWhereTheListCannotBeMadeGivesAMessageAndNo) {
  FillPattern();
  const std::vector<uint32_t> before = Screen();
  // With a picture in the folder, NO can only come from the list that could not be made.
  Put("A.PCX");
  test::FaultsOf(pc().drive()).FailCreates(true);
  KeyAfter(400, ' ');
  EXPECT_EQ(picture::ChoosePicture(), "NO");
  const std::vector<std::string> log = Log();
  const bool told = std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("konnte nicht angelegt werden") != std::string::npos;
  });
  EXPECT_TRUE(told);
  EXPECT_TRUE(Logged("160 25 Die Dateiliste FILELIST.TMP"));
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(std::filesystem::exists(folder() / "FILELIST.TMP"));
}

TEST_F(ChooserTest, AListFileOfAnotherCaseIsWrittenWithoutATwin) {
  Put("A.PCX");
  // For DOS this is FILELIST.TMP, so the new listing has to replace its text under the host name
  // it already has.
  Put("filelist.tmp", "old listing");
  KeyAfter(400, '\r');
  EXPECT_EQ(picture::ChoosePicture(), "A.PCX");
  EXPECT_NE(Read("filelist.tmp").find("A        PCX"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder() / "FILELIST.TMP"));
}

TEST_F(ChooserTest, NamesHoldingPcxAndHostNamesOutsideDosAreListedAndOpen) {
  Put("SCANPCX1.PCX");
  Put("Messung vom Mai 2026.pcx");
  // These bytes are not valid UTF-8; the alias is made from the readable letters alone.
  Put("Bild\xFF\xFE\x80.pcx");
  Put(std::string("Gr\xC3\xBC") + "n.pcx");
  KeyAfter(400, '\r');
  EXPECT_EQ(picture::ChoosePicture(), "BILD~1.PCX");
  EXPECT_TRUE(Logged("96 17 GRÜN     PCX "));
  EXPECT_TRUE(Logged("112 17 MESSUN~1 PCX "));
  EXPECT_TRUE(Logged("128 17 SCANPCX1 PCX "));
  // \x9A is the DOS code page's byte for Ü, which the log shows in UTF-8.
  for (const char* name : {"BILD~1.PCX", "GR\x9AN.PCX", "MESSUN~1.PCX", "SCANPCX1.PCX"}) {
    int16_t valid = 0, width = 0, height = 0;
    int32_t colours = 0;
    picture::CheckPcxHeader(name, valid, width, height, colours);
    // 10 is the first byte Header() wrote, so the alias led to the file itself.
    EXPECT_EQ(valid, 10) << name;
  }
}

TEST_F(ChooserTest, AListingThatDoesNotFitTheDiskIsReportedAlone) {
  Put("A.PCX");
  // Twenty bytes are fewer than one file line of the listing needs.
  test::FaultsOf(pc().drive()).LimitWrites(20);
  KeyAfter(400, ' ');
  EXPECT_EQ(picture::ChoosePicture(), "NO");
  test::FaultsOf(pc().drive()).LimitWrites(std::nullopt);
  EXPECT_TRUE(Logged("tty Insufficient disk space"));
  EXPECT_TRUE(Logged("160 25 Die Dateiliste FILELIST.TMP"));
  EXPECT_TRUE(Logged("176 25 konnte nicht geschrieben"));
  // A listing cut short has no entry either, and must not be taken for a folder without pictures.
  EXPECT_FALSE(Logged("160 25 Es existieren keine"));
}

TEST_F(ChooserTest, SomethingOtherThanAFileAtTheListsNameIsPassedOver) {
  const std::filesystem::path outside = folder().string() + "_outside";
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"link", [&] { std::filesystem::create_symlink(outside, folder() / "FILELIST.TMP"); }},
      {"folder", [&] { std::filesystem::create_directory(folder() / "FILELIST.TMP"); }},
  };
  Put("A.PCX");
  for (const auto& c : cases) {
    // Removing a link leaves its target alone. The second name goes too, so that the listing read
    // below is from this round.
    for (const char* name : {"FILELIST.TMP", "FILELIS1.TMP"}) {
      std::filesystem::remove(folder() / name);
    }
    c.make();
    KeyAfter(400, '\r');
    EXPECT_EQ(picture::ChoosePicture(), "A.PCX") << c.what;
    EXPECT_NE(Read("FILELIS1.TMP").find("A        PCX"), std::string::npos) << c.what;
    // The link points to nothing, so writing through it would have created this file.
    EXPECT_FALSE(std::filesystem::exists(outside)) << c.what;
  }
}

// The alias of "Messung vom Mai N.pcx" in a folder of such names seen as a whole: as many
// leading characters as leave room for "~" and N.
std::string MayAlias(int n) {
  // The alias keeps eight characters: 1 gives MESSUN~1, 10 gives MESSU~10 and 2001 gives MES~2001.
  const std::string digits = std::to_string(n);
  std::string alias = std::string("MESSUN").substr(0, 7 - digits.size());
  return alias.append("~").append(digits).append(".PCX");  // appended: GCC 12 warns at -O3
}

TEST_F(ChooserTest, TwoThousandLongNamesKeepTheirAliasesAndANewcomerIsListedNextTime) {
  char name[32];
  for (int n = 1; n <= 2000; ++n) {
    // Padded with zeros, the names sort by number, so that file n gets alias n.
    std::snprintf(name, sizeof name, "Messung vom Mai %04d.pcx", n);
    Put(name);
  }
  KeyAfter(400, '\x1b');
  EXPECT_EQ(picture::ChoosePicture(), "GRAFMESS.PIC");
  EXPECT_TRUE(Logged("80 17 MESSUN~1 PCX "));
  // Tenth in the list, as 80 + 9 * 16 = 224: "~" sorts after the letters, so MESSUN~1 to MESSUN~9
  // come first.
  EXPECT_TRUE(Logged("224 17 MESSU~10 PCX "));
  std::map<std::string, std::string> host_of;
  for (const auto& [dos, host] : pc().drive().Listing()) host_of[dos] = host;
  for (int n = 1; n <= 2000; ++n) {
    std::snprintf(name, sizeof name, "Messung vom Mai %04d.pcx", n);
    ASSERT_EQ(host_of[MayAlias(n)], name) << n;
  }
  // Copied in while the program runs: listed the next time, after all the others.
  Put("Messung vom Mai 0000.pcx");
  // NEU sorts after every MES name, so End stops on it.
  Put("NEU.PCX");
  After(800, [](hw::Pc& m) { test::TestHost::PushScan(m, hw::scan::kEnd); });
  KeyAfter(810, '\r');
  EXPECT_EQ(picture::ChoosePicture(), "NEU.PCX");
  // Its host name sorts before the others, yet it takes the next free number and the aliases
  // already given stay.
  EXPECT_EQ(pc().drive().HostPath("MES~2001.PCX"), folder() / "Messung vom Mai 0000.pcx");
  EXPECT_EQ(pc().drive().HostPath("MESSUN~1.PCX"), folder() / "Messung vom Mai 0001.pcx");
}

TEST_F(ChooserTest, AThousandPicturesListAndScrollToTheLast) {
  for (int i = 1; i <= 1000; ++i) {
    std::string name = "P";  // appended, not concatenated: GCC 12 warns falsely at -O3
    // One byte is no PCX header, but the list goes by names alone.
    Put(name.append(std::to_string(i)).append(".PCX"), "x");
  }
  After(400, [](hw::Pc& m) { test::TestHost::PushScan(m, hw::scan::kEnd); });
  KeyAfter(410, '\r');
  // DOS order of the name fields: P999 is last.
  EXPECT_EQ(picture::ChoosePicture(), "P999.PCX");
  // The 23rd line of the list, as 80 + 22 * 16 = 432. The text starts one column earlier with a
  // blank, so the name stands in column 17 as elsewhere.
  EXPECT_TRUE(Logged("432 16  P999     PCX "));
}

}  // namespace
}  // namespace picture_test
