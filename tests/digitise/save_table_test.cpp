/*
 * Checks how a finished table gets from TABELLE.TMP into a .DAT file, first the rules for names
 * and line ends and then the whole dialog. The fixture puts a two-line table into the folder, and
 * a test queues the answers before it calls SaveTable, which loops over the name question until a
 * save succeeds or the user leaves after a failure. Besides the saved bytes, the tests compare the
 * folder's full listing, so that a refused or failed save can't leave a stray file unnoticed.
 */
#include "digitise/save_table.h"

#include "digitise/digitise_fixture.h"
#include "digitise/save_name.h"
#include "digitise/table_copy.h"
#include "hw/dos_drive.h"
#include "support/case_name.h"
#include "support/drive_faults.h"

namespace digitise_test {
namespace {

struct NameCase {
  const char* name;
  bool valid;
};

class SaveNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(SaveNameTest, AcceptsOnlyDosNamesOfUpToEightValidCharacters) {
  EXPECT_EQ(digitise::IsDosBaseName(GetParam().name), GetParam().valid) << GetParam().name;
}

// The rule works on code page 437 bytes: the capitals 0x8E and 0x9A pass, while the small letter
// 0x84 and the sharp s 0xE1 fail just as "abc" does. Device names are refused only as a whole, so
// CONX is valid. Nine characters are one too many.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveNameTest,
    testing::Values(NameCase{"MESSUNG1", true}, NameCase{"A", true}, NameCase{"_-$~!#%&", true},
                    NameCase{"'(){}@^9", true}, NameCase{"", false}, NameCase{"ABCDEFGHI", false},
                    NameCase{"CON", false}, NameCase{"PRN", false}, NameCase{"AUX", false},
                    NameCase{"NUL", false}, NameCase{"LPT1", false}, NameCase{"CONX", true},
                    NameCase{"A B", false}, NameCase{"A.B", false}, NameCase{"..", false},
                    NameCase{"C:X", false}, NameCase{"..\\X", false}, NameCase{"A/B", false},
                    NameCase{"A*", false}, NameCase{"A?", false}, NameCase{"abc", false},
                    NameCase{"\x8E", true}, NameCase{"M\x9ALLER", true}, NameCase{"\x84", false},
                    NameCase{"\xE1", false}),
    [](const auto& row) { return test::SpelledName(row.param.name); });

TEST(TableLinesTest, EndsEveryLineWithCrLfAndKeepsTheTableAsItIs) {
  EXPECT_EQ(digitise::TableLines(" 1  5  50 \r\n 2  5  49.7 \r\n"),
            " 1  5  50 \r\n 2  5  49.7 \r\n");
  // An unfinished last line gets its line end, but an empty table does not gain a blank line.
  EXPECT_EQ(digitise::TableLines(" 1  5  50 \r\n 2"), " 1  5  50 \r\n 2\r\n");
  EXPECT_EQ(digitise::TableLines(""), "");
}

constexpr const char* kTable = " 1  5  50 \r\n 2  5  49.7 \r\n";

class SaveTableTest : public DigitiseTest {
 protected:
  SaveTableTest() {
    Pace(300);
    WriteFile("TABELLE.TMP", kTable);
  }
  // Only the table, the picture and these files are in the folder.
  void ExpectFolderHolds(std::vector<std::string> names) {
    // The listing comes back sorted, so the expected names are sorted too once the fixture's own
    // two files are added.
    names.insert(names.end(), {"PLAIN.PCX", "TABELLE.TMP"});
    std::sort(names.begin(), names.end());
    EXPECT_EQ(FolderFiles(), names);
  }
};

TEST_F(SaveTableTest, TableWithoutPointsShowsNothing) {
  WriteFile("TABELLE.TMP", "");
  digitise::SaveTable();
  EXPECT_TRUE(Log().empty());
}

TEST_F(SaveTableTest, BlankNamesAreAskedAgainAndTrailingBlanksDropped) {
  // Neither Enter nor Escape on the empty field ends the dialog. The name typed next is stored in
  // capitals, as AB.DAT.
  Key('\r');
  Key(27);
  Type("ab\r");
  Key('\r');
  digitise::SaveTable();
  EXPECT_EQ(ReadFile("AB.DAT"), kTable);
  EXPECT_TRUE(Logged(176, 25, "Diagrammdaten sichern"));
  EXPECT_TRUE(Logged(208, 24, "Dateiname:         .DAT"));
}

class RefusedName : public SaveTableTest, public testing::WithParamInterface<const char*> {};

// The bad name costs two Enters, one to submit it and one to close the message, before the field
// takes a new name. A wrong count here would shift the answers that follow.
TEST_P(RefusedName, IsExplainedAndAskedAgainWithoutWritingAnything) {
  Type(GetParam());
  Key('\r');
  Key('\r');  // the message
  Type("gut\r");
  Key('\r');
  digitise::SaveTable();
  EXPECT_TRUE(LogContains("Ungültiger Dateiname!"));
  EXPECT_EQ(ReadFile("GUT.DAT"), kTable);
  ExpectFolderHolds({"GUT.DAT"});
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedName,
                         testing::Values("con", "nul", "..\\a", "c:x", "a*", "a?b", "a.b", "x/y",
                                         " lead"),
                         [](const auto& row) { return test::SpelledName(row.param); });

TEST_F(SaveTableTest, OverwriteQuestionTakesJAndAsksForANameAgainOnAnyOtherKey) {
  WriteFile("MESSUNG1.DAT", "old");
  Type("messung1\r");
  // Refusing leads back to the name question, so the name has to be typed once more.
  Key('n');
  Type("messung1\r");
  Key('J');
  Key('\r');
  digitise::SaveTable();
  EXPECT_EQ(ReadFile("MESSUNG1.DAT"), kTable);
  EXPECT_TRUE(Logged(320, 18, "Datenfile im aktuellen Verzeichnis existiert"));
  EXPECT_TRUE(Logged(336, 18, "bereits. Überschreiben J/N ?"));
  ExpectFolderHolds({"MESSUNG1.DAT"});
}

TEST_F(SaveTableTest, OtherAnswerKeepsTheOldFile) {
  WriteFile("MESSUNG1.DAT", "old");
  Type("messung1\r");
  Key('x');
  Type("messung2\r");
  Key('\r');
  digitise::SaveTable();
  EXPECT_EQ(ReadFile("MESSUNG1.DAT"), "old");
  EXPECT_EQ(ReadFile("MESSUNG2.DAT"), kTable);
}

// The save's scratch name is held by something else: a folder, a link, a leftover file.
TEST_F(SaveTableTest, ATakenScratchNameDoesNotStopTheSave) {
  // Three candidates are blocked in three ways. The link points at the table itself, so writing
  // through it would destroy the data being saved.
  std::filesystem::create_directory(folder_ / "TABELLE.$$$");
  std::filesystem::create_symlink("TABELLE.TMP", folder_ / "TABELL00.$$$");
  WriteFile("TABELL01.$$$", "leftover");
  Type("messung1\r");
  Key('\r');
  digitise::SaveTable();
  EXPECT_EQ(ReadFile("MESSUNG1.DAT"), kTable);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "TABELLE.$$$"));
  EXPECT_EQ(ReadFile("TABELL01.$$$"), "leftover");
  // The next number in the row must not be left behind after the save.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "TABELL02.$$$"));
}

struct FailureCase {
  const char* name;
  bool fail_create;
  // The number of bytes that can still be written; without a value there is no limit.
  std::optional<uint64_t> write_budget;
};

class FailedSave : public SaveTableTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailedSave, IsReportedKeepsTheOldTableAndEscapeOnAnEmptyNameLeaves) {
  WriteFile("MESSUNG1.DAT", "old");
  if (GetParam().fail_create) test::FaultsOf(pc().drive()).FailCreates(true);
  test::FaultsOf(pc().drive()).LimitWrites(GetParam().write_budget);
  Type("messung1\r");
  // The small letter agrees to overwriting just as J does, so the old file is at risk when the
  // save fails.
  Key('j');
  Key('\r');  // the failure message
  // After a failure, Escape on the empty name leaves the dialog, which it does not do before one.
  Key(27);
  digitise::SaveTable();
  EXPECT_TRUE(LogContains("Datenfile konnte nicht gesichert werden"));
  EXPECT_FALSE(LogContains("gesichert unter:"));
  EXPECT_EQ(ReadFile("MESSUNG1.DAT"), "old");
  EXPECT_EQ(ReadFile("TABELLE.TMP"), kTable);
  ExpectFolderHolds({"MESSUNG1.DAT"});
  // Input left over would mean that the dialog ended earlier than the script expects.
  EXPECT_FALSE(host().events_pending());
}

// The table has 26 bytes, so a budget of 10 breaks off in the middle of it and 0 before the first
// byte.
INSTANTIATE_TEST_SUITE_P(Faults, FailedSave,
                         testing::Values(FailureCase{"ReadOnly", true, std::nullopt},
                                         FailureCase{"FullDisk", false, 10},
                                         FailureCase{"NoRoomAtAll", false, 0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SaveTableTest, AnotherNameCanBeTriedAfterAFailure) {
  test::FaultsOf(pc().drive()).FailCreates(true);
  Type("erst\r");
  Key('\r');
  Type("zweit\r");
  Key('\r');
  digitise::SaveTable();
  EXPECT_FALSE(Exists("ERST.DAT"));
  EXPECT_EQ(ReadFile("ZWEIT.DAT"), kTable);
}

TEST_F(SaveTableTest, EscapeOnAnEmptyNameDoesNotLeaveBeforeAFailure) {
  Key(27);
  Type("x\r");
  Key('\r');
  digitise::SaveTable();
  EXPECT_EQ(ReadFile("X.DAT"), kTable);
}

}  // namespace
}  // namespace digitise_test
