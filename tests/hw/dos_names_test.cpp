/*
 * Pins the rules that turn host file names into DOS 8.3 names: which names and wildcard patterns
 * are accepted, how a pattern matches, how a name is padded into a fixed field, how a folder's
 * names are mapped together, and how file times are packed. Host names are UTF-8, while the DOS
 * names expected for them hold single code page bytes. Names produced by the mapping go back
 * through the validity check, so the two sets of rules must be changed together.
 */
#include "hw/dos_names.h"

#include <gtest/gtest.h>

#include "dos_test_folder.h"
#include "hw/dos_drive.h"

namespace {

TEST(DosNamesTest, ValidNames) {
  // COM5 and LPT4 pass because the refused device names stop at COM4 and LPT3. 12345678.123 is the
  // longest form, eight characters and three. Bytes from 0x80 up stand for code page letters.
  for (const char* name : {"BILD1.PCX", "bild1.pcx", "A", "12345678.123", "$~!#%&'(.){}", "_-@^",
                           "COM5", "LPT4", "CONFIG.SYS", "TABELLE.TMP",
                           "\x8E"
                           "RGER.PCX",
                           "M\x9Aller.dat", "\x80\x90\x8F\x92\xA5\x99"}) {
    EXPECT_TRUE(hw::IsValidDosName(name)) << name;
  }
}

TEST(DosNamesTest, RefusedNames) {
  // A device name is refused in lower case and with an extension too, as con.txt shows. The UTF-8
  // umlaut name has just six bytes before its dot, so its bytes are at fault and not its length.
  for (const char* name : {"",          ".",         "..",
                           "...",       "a/b",       "a\\b",
                           "C:X",       "C:\\X.PCX", "../X.PCX",
                           "CON",       "con.txt",   "NUL",
                           "PRN",       "AUX",       "COM1",
                           "COM4",      "LPT1",      "LPT3",
                           "123456789", "A.1234",    "A.B.C",
                           "A B",       "*.PCX",     "BILD?.PCX",
                           "NAME.",     ".PCX",      "\xC3\x84RGER.PCX",
                           "A+B",       "A,B",       "A;B",
                           "A=B",       "A[B]",      "A\"B",
                           "A|B",       "A<B",       "A>B",
                           "A\tB"}) {
    EXPECT_FALSE(hw::IsValidDosName(name)) << name;
  }
  // The explicit length carries the zero byte into the check; as a plain C string this would end
  // after the A and be valid.
  EXPECT_FALSE(hw::IsValidDosName(std::string_view("A\0B", 3)));
}

TEST(DosNamesTest, PatternsAllowWildcardsOnly) {
  // The second argument admits * and ? but still refuses separators and drive letters, so a
  // pattern cannot name another folder.
  EXPECT_TRUE(hw::dos::IsValidName("*.PCX", true));
  EXPECT_TRUE(hw::dos::IsValidName("BILD?.*", true));
  EXPECT_TRUE(hw::dos::IsValidName("*.*", true));
  EXPECT_FALSE(hw::dos::IsValidName("..\\*.*", true));
  EXPECT_FALSE(hw::dos::IsValidName("C:*.PCX", true));
  EXPECT_FALSE(hw::dos::IsValidName("a/*.PCX", true));
}

TEST(DosNamesTest, WildcardMatchingIsDosLike) {
  // A ? also matches a missing character at the end of a part, so BILD?.PCX takes BILD.PCX but not
  // BILD12.PCX. A pattern without a dot asks for an empty extension: * takes README and refuses
  // A.PCX, whereas *.* takes both kinds.
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.PCX", "BILD1.PCX", true},
      {"*.pcx", "BILD1.PCX", true},
      {"*.PCX", "README", false},
      {"*.PCX", "BILD1.PIC", false},
      {"*.*", "README", true},
      {"*", "README", true},
      {"*", "A.PCX", false},
      {"BILD?.PCX", "BILD1.PCX", true},
      {"BILD?.PCX", "BILD.PCX", true},
      {"BILD?.PCX", "BILD12.PCX", false},
      {"B*.P*", "BILD1.PCX", true},
      {"*.P?X", "A.PNX", true},
      {"GRAFMESS.PIC", "GRAFMESS.PIC", true},
      {"grafmess.pic", "GRAFMESS.PIC", true},
      {"GRAFMESS.PIC", "GRAFMES.PIC", false},
      {"A*B.PCX", "AZZ.PCX", true},  // * fills the rest of its part, as on DOS
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hw::dos::MatchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

TEST(DosNamesTest, NameFieldIsTwelveCharacters) {
  // Eight characters of name, one blank where the dot was and three of extension; BILD1 is
  // therefore followed by 3 + 1 blanks.
  EXPECT_EQ(hw::dos::NameField("BILD1.PCX"), "BILD1    PCX");
  EXPECT_EQ(hw::dos::NameField("GRAFMESS.PIC"), "GRAFMESS PIC");
  EXPECT_EQ(hw::dos::NameField("A"), "A           ");
  EXPECT_EQ(hw::dos::NameField("X.C"), "X        C  ");
}

TEST(DosNamesTest, AliasesAndTwins) {
  using Names = std::vector<std::string>;
  std::vector<std::string> many;
  // The leading zero keeps the names in byte order, with 10 after 09. The tenth alias needs two
  // digits, so its stem shrinks from six letters to five: MESSU~10 is still eight long.
  for (int i = 1; i <= 10; ++i)
    many.push_back("Messung " + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".pcx");
  // A name that fits is only put in upper case. Otherwise the stem is cut at the first character
  // DOS cannot take, then to make room for ~ and a number that is still free; the extension
  // follows the last dot and is cut to three. Of two names differing in case, the first keeps the
  // plain form. The Stra literal is split because the hex escape would otherwise swallow the e.
  const struct {
    Names hosts;  // in byte order
    Names dos;
  } cases[] = {
      {{"Messung vom Mai 2026.pcx"}, {"MESSUN~1.PCX"}},
      {{"BILD1.PCX", "bild1.pcx"}, {"BILD1.PCX", "BILD1~1.PCX"}},
      {{"Bild1.pcx", "bild1.PCX"}, {"BILD1.PCX", "BILD1~1.PCX"}},
      {{"Messung vom Juni.pcx", "Messung vom Mai.pcx"}, {"MESSUN~1.PCX", "MESSUN~2.PCX"}},
      {{"MESSUN~1.PCX", "Messung x.pcx"}, {"MESSUN~1.PCX", "MESSUN~2.PCX"}},
      {{"b\xC3\xBCro.dat"}, {"B\x9ARO.DAT"}},
      {{"Stra\xC3\x9F"
        "e.dat"},
       {"STRA~1.DAT"}},
      {{"M\xC3\xBCller Messung.pcx"}, {"M\x9ALLER~1.PCX"}},
      {{"\xFF\xFE.pcx"}, {"~1.PCX"}},
      {{"Kurve.p\xC3\xA4x"}, {"KURVE.P\x8EX"}},
      {{"Kurve.p\xC3\x9Fx"}, {"KURVE~1.P"}},
      {{"archive.tar.gz"}, {"ARCHIV~1.GZ"}},
      {{"daten.text"}, {"DATEN~1.TEX"}},
      {{"verylongname"}, {"VERYLO~1"}},
      {{"readme", "x.PCX"}, {"README", "X.PCX"}},
      {{"con"}, {"CON~1"}},
      {{"a b"}, {"A~1"}},
      {{".profile"}, {"~1.PRO"}},
      {many,
       {"MESSUN~1.PCX", "MESSUN~2.PCX", "MESSUN~3.PCX", "MESSUN~4.PCX", "MESSUN~5.PCX",
        "MESSUN~6.PCX", "MESSUN~7.PCX", "MESSUN~8.PCX", "MESSUN~9.PCX", "MESSU~10.PCX"}},
  };
  for (const auto& c : cases) {
    const Names dos = hw::dos::AssignNames(c.hosts);
    EXPECT_EQ(dos, c.dos) << c.hosts.front();
    for (const std::string& name : dos) EXPECT_TRUE(hw::IsValidDosName(name)) << name;
  }
}

TEST(DosNamesTest, PackedTimeOfALocalTime) {
  const hw::dos::PackedTime packed = hw::dos::PackTime(hw_test::LocalTime(2026, 5, 14, 10, 30, 59));
  // The year counts from 1980, so 2026 gives 46. Seconds are stored in steps of two: 59 becomes 29
  // and the odd second is lost.
  EXPECT_EQ(packed.date, (46 << 9) | (5 << 5) | 14);
  EXPECT_EQ(packed.time, (10 << 11) | (30 << 5) | 29);
  EXPECT_EQ(hw::dos::PackTime(0).date, (0 << 9) | (1 << 5) | 1);  // before 1980: its first day
}

}  // namespace
