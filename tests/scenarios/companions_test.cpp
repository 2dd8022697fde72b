// The manual and the introduction screen as the program starts them from its menu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "scenario.h"

namespace scenario {
namespace {

using Companions = ScenarioTest;

int CountLines(const Result& result, const std::string& prefix) {
  return static_cast<int>(
      std::count_if(result.log.begin(), result.log.end(),
                    [&](const std::string& l) { return l.starts_with(prefix); }));
}

bool HasLineContaining(const Result& result, const std::string& text) {
  return std::any_of(result.log.begin(), result.log.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST_F(Companions, IntroductionShowsItsTextAndAKeyReturnsToThePictureAndMenu) {
  PutStartPicture();
  // A program of the folder under the companion's name is never run.
  WriteFile("INFOBILD.EXE", "#!/bin/sh\ntouch ran.txt\n");
  chmod((folder_ / "INFOBILD.EXE").c_str(), 0755);
  const Result result = RunScript("key Enter\nkey Esc\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "ran.txt"));
  for (const char* text :
       {"GRAFMESS V1.0", "So beginnen Sie:", "1. Datei / Diagramm einlesen: ein PCX-Bild wählen",
        "Eine beliebige Taste führt zurück zu GRAFMESS."}) {
    EXPECT_TRUE(HasLineContaining(result, text)) << text;
  }
  EXPECT_TRUE(HasLine(result, "tty  Eine beliebige Taste führt zurück zu GRAFMESS."));
  // Every row of the frame closes at the same column: no text runs over its right edge.
  int frame_rows = 0;
  for (const std::string& line : result.log) {
    if (!line.starts_with("tty ║")) continue;
    ++frame_rows;
    const auto columns = std::count_if(line.begin(), line.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    EXPECT_TRUE(line.ends_with(" ║") && columns == 4 + 72) << line;
  }
  EXPECT_GT(frame_rows, 15);
  EXPECT_EQ(CountLines(result, "0 4 ≡"), 2) << "the menu bar is drawn again after the key";
  const hw::Frame frame = Screenshot();
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 480);
}

TEST_F(Companions, ManualPagesWithPgDnAndEscReturnsToThePictureAndMenu) {
  PutStartPicture();
  const Result result =
      RunScript("key Right\nkey Down\nkey Enter\nshot first.png\nkey PgDn\nkey Esc\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  // The title bar names the page: "Seite 1 von N", after PgDn "Seite 2 von N".
  const auto title = std::find_if(result.log.begin(), result.log.end(), [](const std::string& l) {
    return l.starts_with("tty  GRAFMESS V1.0 - Handbuch") && l.find("Seite 1 von ") != l.npos;
  });
  ASSERT_NE(title, result.log.end());
  EXPECT_EQ(title->size(), 4 + 80u) << "the title bar is one full row";
  const std::string pages = title->substr(title->find(" von "));
  EXPECT_EQ(*(title + 1), "tty GRAFMESS V1.0 - Handbuch") << "the first page follows";
  EXPECT_TRUE(HasLineContaining(result, "Seite 2" + pages));
  EXPECT_TRUE(HasLine(result, "tty    1. Das Menü, die Maus und die Tastatur"));
  EXPECT_TRUE(HasLine(result, "tty 1. Das Menü, die Maus und die Tastatur"));
  EXPECT_TRUE(HasLineContaining(result, "Esc oder F10 zurück"));
  EXPECT_EQ(Screenshot("first.png").height, 400) << "the manual runs in text mode";
  const hw::Frame frame = Screenshot();
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 480);
  EXPECT_EQ(CountLines(result, "0 4 ≡"), 2) << "the menu bar is drawn again after Esc";
}

TEST_F(Companions, WithoutThemTheManualIsDisabledAndTheSystemMenuDoesNothing) {
  PutStartPicture();
  const Result result =
      RunScript("key Enter\nkey Right\nkey Down\nkey Enter\n", {"--no-companions"});
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_EQ(CountLines(result, "tty "), 0);
  // "≡" redraws the picture and the menu; Enter on the disabled manual is not taken.
  EXPECT_EQ(CountLines(result, "0 4 ≡"), 2);
  EXPECT_TRUE(HasLine(result, "464 19 Aufrufen der Dokumentation zu Grafmess V1.0"));
}

}  // namespace
}  // namespace scenario
