// The companion programs: their files on drive C:\ and the manual's pages and keys.
#include "hw/companion.h"

#include <gtest/gtest.h>

#include <string>

#include "dos_test_folder.h"
#include "hw/cp437.h"
#include "hw/dos_commands.h"
#include "hw/dos_drive.h"
#include "hw/handbuch.h"
#include "hw/keyboard.h"

namespace {

using hw::DosError;

TEST(CompanionFiles, TheSearchAndDirFindThemReadOnlyInPlaceOfHostFilesOfTheirName) {
  hw_test::TempFolder folder;
  folder.Write("A.PCX", "a");
  // The name is in lower case and the size differs from the companion's, so the checks below tell
  // which of the two the search reports.
  folder.Write("handbuch.exe", "a host file, hidden by the companion");
  hw::DosDrive drive(folder.path());
  hw::DosDirEntry entry;
  // Companions stay out of the search until ShowCompanions(true) is called.
  EXPECT_EQ(drive.FindFirst("INFOBILD.EXE", hw::kAttrAllFiles, entry), DosError::kFileNotFound);
  drive.ShowCompanions(true);
  ASSERT_EQ(drive.FindFirst("*.*", hw::kAttrAllFiles, entry), DosError::kNone);
  // Companions are merged with the host files in name order, and HANDBUCH.EXE comes up once
  // although the folder holds a file of that name too.
  EXPECT_EQ(entry.name, "A.PCX");
  ASSERT_EQ(drive.FindNext(entry), DosError::kNone);
  EXPECT_EQ(entry.name, "HANDBUCH.EXE");
  EXPECT_EQ(entry.attributes, hw::kAttrArchive | hw::kAttrReadOnly);
  EXPECT_EQ(entry.size, hw::FindCompanion("HANDBUCH.EXE")->size_bytes);
  // A DOS date holds the years since 1980 from bit 9 up, the month in bits 5 to 8 and the day in
  // the low five bits, so 1993 is stored as 13.
  EXPECT_EQ(entry.date, (13 << 9) | (6 << 5) | 1) << "1 June 1993";
  ASSERT_EQ(drive.FindNext(entry), DosError::kNone);
  EXPECT_EQ(entry.name, "INFOBILD.EXE");
  EXPECT_EQ(drive.FindNext(entry), DosError::kFileNotFound);
  // Attribute 0 asks for ordinary files, and being read-only does not keep a file out of such a
  // search.
  ASSERT_EQ(drive.FindFirst("infobild.exe", 0, entry), DosError::kNone);
  EXPECT_EQ(entry.name, "INFOBILD.EXE");

  const std::string listing = hw::CommandInterpreter(drive).DirListing("*.EXE");
  // The line breaks at both ends make this match the whole line, columns included.
  EXPECT_NE(listing.find("\r\nHANDBUCH EXE     48128 06-01-93  12:00p\r\n"), std::string::npos)
      << listing;
  EXPECT_NE(listing.find("\r\nINFOBILD EXE "), std::string::npos) << listing;
  EXPECT_NE(listing.find("        2 file(s)"), std::string::npos) << listing;
  EXPECT_EQ(hw::CommandInterpreter(drive).DirListing("*.PCX").find("EXE"), std::string::npos);
}

TEST(ManualText, FitsTheScreenInCodePage437AndStartsEveryChapterOnAPage) {
  const std::vector<hw::ManualLine> lines = hw::ManualLines();
  ASSERT_FALSE(lines.empty());
  // The last page is filled up to its full length, so the text is a whole number of pages.
  EXPECT_EQ(lines.size() % hw::kManualPageLines, 0u);
  int chapters = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i].text;
    size_t at = 0;
    int columns = 0;
    while (at < text.size()) {
      // NextUtf8 moves `at` past one character, which may be several bytes, so columns counts
      // characters.
      const char32_t c = hw::NextUtf8(text, at);
      // Every character has a glyph; the teletype's control codes would act instead.
      const int code = hw::UnicodeToCp437(c);
      EXPECT_TRUE(code > 0 && code != 7 && code != 8 && code != 10 && code != 13)
          << "line " << i << ": " << text;
      ++columns;
    }
    EXPECT_LE(columns, 79) << text;  // written from column 1
    // Chapters ("N. Title") open a page, with the title on its first line.
    const bool chapter = lines[i].heading && !text.empty() && text[0] >= '1' && text[0] <= '9';
    if (chapter) {
      ++chapters;
      EXPECT_EQ(i % hw::kManualPageLines, 0u) << text;
    }
    // A section title never stands alone at the foot of a page, its text on the next one.
    if (lines[i].heading) {
      // With 23 lines to a page the last one has remainder 22.
      EXPECT_NE(i % hw::kManualPageLines, hw::kManualPageLines - 1u) << text;
    }
  }
  EXPECT_EQ(chapters, 10);
  EXPECT_EQ(lines[0].text, "GRAFMESS V1.0 - Handbuch");
  EXPECT_TRUE(lines[0].heading);
}

TEST(ManualKeys, TurnPagesMoveLinesAndLeave) {
  // Extended keys arrive as a zero followed by the scan code. The braces keep that zero, where a
  // string built from a plain literal would end at it.
  const std::string pg_dn{'\0', static_cast<char>(hw::scan::kPageDown)};
  const std::string pg_up{'\0', static_cast<char>(hw::scan::kPageUp)};
  const std::string up{'\0', static_cast<char>(hw::scan::kUp)};
  const std::string down{'\0', static_cast<char>(hw::scan::kDown)};
  const std::string home{'\0', static_cast<char>(hw::scan::kHome)};
  const std::string end{'\0', static_cast<char>(hw::scan::kEnd)};
  const std::string f10{'\0', static_cast<char>(hw::scan::kF10)};
  const std::string f1{'\0', static_cast<char>(hw::scan::kF1)};
  // 69 lines in all, so the last top that still fills the screen is 69 - 23 = 46.
  constexpr int kLines = 3 * hw::kManualPageLines;  // three pages: tops 0, 23, 46
  struct Case {
    int top;
    std::string key;
    // No value means that the key leaves the manual; a key without a meaning gives the same top
    // back.
    std::optional<int> next;
  };
  // The page keys go to the start of a page and not simply 23 lines on: from 24, page up gives 23
  // and not 1, and page down gives 46. The line keys stop at 0 and 46.
  const Case cases[] = {
      {0, pg_dn, 23},
      {23, pg_dn, 46},
      {46, pg_dn, 46},
      {24, pg_dn, 46},
      {46, pg_up, 23},
      {24, pg_up, 23},
      {23, pg_up, 0},
      {0, pg_up, 0},
      {0, down, 1},
      {46, down, 46},
      {5, up, 4},
      {0, up, 0},
      {30, home, 0},
      {3, end, 46},
      {7, "x", 7},
      {7, f1, 7},
      {7, "\x1b", std::nullopt},
      {7, f10, std::nullopt},
  };
  for (const Case& c : cases) {
    // The message prints the last character of the key, since the first one is zero for all
    // extended keys.
    EXPECT_EQ(hw::ManualScroll(c.top, c.key, kLines), c.next)
        << "top " << c.top << ", key " << static_cast<int>(c.key.back());
  }
}

}  // namespace
