/*
 * Pins the text log's format: drawn strings become lines of row, column and text, while teletype
 * characters collect into lines marked tty. Input is in code page 437 and the file is UTF-8.
 */
#include "hw/text_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "hw/cp437.h"

namespace {

class TextLogTest : public ::testing::Test {
 protected:
  // Naming the file after the running test keeps tests from sharing one.
  std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) /
      (std::string("textlog_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ~TextLogTest() override { std::filesystem::remove(file); }

  // Reads through a separate stream, so it sees just what the log has already passed on to the
  // file.
  std::string Contents() const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Type(hw::TextLog& log, std::string_view cp437) {
    for (char c : cp437) log.Teletype(c);
  }
};

TEST_F(TextLogTest, DrawnTextIsOneLineOfRowColumnAndUtf8Text) {
  hw::TextLog log(file);
  ASSERT_TRUE(log.ok());
  log.Drawn(0, 7, "Datei");
  log.Drawn(464, 22, hw::Cp437("Zeigen eines Einführungsbildschirmes"));
  // Low codes in drawn text are symbols, not controls: 0x08 comes out as a glyph.
  log.Drawn(0, 3, std::string(" \xF0 ") + "\x18\x19\x08");
  // Written at once, so a reader sees it before the log is closed.
  EXPECT_EQ(Contents(), "0 7 Datei\n464 22 Zeigen eines Einführungsbildschirmes\n0 3  ≡ ↑↓◘\n");
}

TEST_F(TextLogTest, TeletypeLinesEndAtLineFeedOrFlush) {
  hw::TextLog log(file);
  // The carriage return leaves no trace; the line feed ends the line, and an empty line is logged
  // too.
  Type(log, "Press any key to end.\r\n");
  Type(log, "\r\n");
  Type(log, "Bad");
  EXPECT_EQ(Contents(), "tty Press any key to end.\ntty \n");
  log.Flush();
  log.Flush();  // nothing pending: no further line
  Type(log, "x");
  // Drawing ends the pending teletype line first, which keeps the log in order.
  log.Drawn(16, 1, "Menu");
  EXPECT_EQ(Contents(), "tty Press any key to end.\ntty \ntty Bad\ntty x\n16 1 Menu\n");
}

TEST_F(TextLogTest, ClosingFlushesAPendingLine) {
  {
    hw::TextLog log(file);
    Type(log, "Ende \x81");
  }
  EXPECT_EQ(Contents(), "tty Ende ü\n");
}

TEST_F(TextLogTest, IsCreatedAnew) {
  { std::ofstream(file) << "old run\n"; }
  hw::TextLog log(file);
  log.Drawn(1, 2, "");
  EXPECT_EQ(Contents(), "1 2 \n");
}

TEST(TextLogFailure, UnwritableFileIsNotOk) {
  hw::TextLog log(std::filesystem::path(::testing::TempDir()) / "no_such_folder" / "log.txt");
  EXPECT_FALSE(log.ok());
  // A log that failed to open must still accept calls.
  log.Drawn(0, 1, "x");  // harmless
}

}  // namespace
