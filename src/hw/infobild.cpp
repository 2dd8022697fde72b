// INFOBILD.EXE, the introduction screen: what the program is for and how to begin; any key
// goes back.
#include <algorithm>
#include <string>

#include "hw/colours.h"
#include "hw/companion.h"
#include "hw/companion_screen.h"
#include "hw/cp437.h"

namespace hw {
namespace {

constexpr uint8_t kScreenAttribute = TextAttribute(kWhite, kBlue);
constexpr uint8_t kTitleAttribute = TextAttribute(kYellow, kBlue);
constexpr uint8_t kBarAttribute = TextAttribute(kBlack, kCyan);
// Screen column of the frame's left border; the text starts two columns further right, after "║ ".
constexpr int kLeft = 4;
constexpr int kInner = 68;  // text columns between "║ " and " ║"

// The frame's rows from the top; a row starting with '*' is a title.
constexpr std::string_view kRows[] = {
    "",
    "*GRAFMESS V1.0",
    "*Messwerte aus gescannten Diagrammen",
    "",
    "GRAFMESS macht aus einem gescannten Diagramm wieder Zahlen: Sie",
    "laden das Diagramm als PCX-Grafik (640x480 Bildpunkte, 16 oder 2",
    "Farben), legen mit drei Bezugspunkten seinen Maßstab fest, auch bei",
    "schief eingescannten Vorlagen, und klicken die Punkte an, deren",
    "Werte Sie brauchen. GRAFMESS speichert sie als Tabelle NAME.DAT;",
    "außerdem misst es die Fläche in einem Umriss und ändert Farben.",
    "",
    "So beginnen Sie:",
    " 1. Datei / Diagramm einlesen: ein PCX-Bild wählen",
    " 2. Diagramm / Kalibrieren: drei Bezugspunkte anklicken",
    "    (Ursprung, Abszisse rechts unten, Ordinate links oben)",
    "    und ihre Diagrammwerte eintragen",
    " 3. Diagramm / Messen: Punkte anklicken, Esc beendet;",
    "    dann die Tabelle unter einem Namen sichern",
    "",
    "Alles Weitere steht unter Datei / Handbuch einsehen.",
    "",
};
constexpr int kTop = 1;

// Width on the screen, not in bytes: code page 437 has one byte per character, while "ß" takes two
// bytes in UTF-8.
int Columns(std::string_view utf8) {
  return static_cast<int>(Cp437(utf8).size());
}

// Pads on the left only; FrameRow fills up the right. A 13-column title gets (68 - 13) / 2 = 27
// spaces. The text must not be wider than kInner, or the negative count turns into a huge size_t.
std::string Centred(std::string_view text) {
  const int left = (kInner - Columns(text)) / 2;
  return std::string(static_cast<size_t>(left), ' ') + std::string(text);
}

// Text wider than kInner is not cut and would push the right border out of line.
std::string FrameRow(std::string text) {
  text += std::string(static_cast<size_t>(std::max(0, kInner - Columns(text))), ' ');
  return "║ " + text + " ║";
}

std::string Border(std::string_view left, std::string_view right) {
  std::string line(left);
  // The two extra columns match the spaces inside FrameRow's borders, so both give 72 columns.
  for (int i = 0; i < kInner + 2; ++i) line += "═";
  return line + std::string(right);
}

}  // namespace

void RunIntroduction(Pc& pc) {
  CompanionScreen screen(pc);
  // Counts screen rows; the plain kRows below is the array of text lines.
  constexpr int kLast = CompanionScreen::kRows - 1;
  screen.Fill(0, 0, kLast, CompanionScreen::kColumns - 1, kScreenAttribute);
  const int rows = static_cast<int>(std::size(kRows));
  screen.Write(kTop, kLeft, Border("╔", "╗"));
  for (int i = 0; i < rows; ++i) {
    const std::string_view row = kRows[i];
    const bool title = row.starts_with('*');
    // Colours just the 68 text columns, 6 to 73, and leaves the border in the screen's colour.
    if (title)
      screen.Fill(kTop + 1 + i, kLeft + 2, kTop + 1 + i, kLeft + 1 + kInner, kTitleAttribute);
    screen.Write(kTop + 1 + i, kLeft, FrameRow(title ? Centred(row.substr(1)) : std::string(row)));
  }
  // With 21 text rows this is screen row 23; each row added moves it down towards the bar on
  // kLast.
  screen.Write(kTop + 1 + rows, kLeft, Border("╚", "╝"));
  screen.Fill(kLast, 0, kLast, CompanionScreen::kColumns - 1, kBarAttribute);
  screen.Write(kLast, 0, " Eine beliebige Taste führt zurück zu GRAFMESS.");
  screen.WaitKey();
}

}  // namespace hw
