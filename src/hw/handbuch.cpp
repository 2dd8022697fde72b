/*
 * Shows the manual as a full-screen reader that RunManual drives until a key ends it. ManualLines
 * cuts the marked-up text into screen lines padded to whole pages, ManualScroll turns each key
 * into a new first line, and Show draws the page starting there. The position is one line index,
 * top, which need not lie on a page boundary. Show does no range check of its own: it relies on
 * the padding and on ManualScroll's clamping to find a full page of lines from top onwards.
 */
#include "hw/handbuch.h"

#include <algorithm>

#include "hw/colours.h"
#include "hw/companion.h"
#include "hw/companion_screen.h"
#include "hw/keyboard.h"

namespace hw {
namespace {

constexpr uint8_t kTextAttribute = TextAttribute(kWhite, kBlue);
constexpr uint8_t kHeadingAttribute = TextAttribute(kYellow, kBlue);
constexpr uint8_t kBarAttribute = TextAttribute(kBlack, kCyan);
// Must stay ASCII, since Show takes its length in bytes as its width in columns.
constexpr std::string_view kTitle = " GRAFMESS V1.0 - Handbuch";
constexpr std::string_view kKeyLine =
    " Bild↑ Bild↓ Seite   ↑ ↓ Zeile   Pos1 Ende Anfang/Schluss   Esc oder F10 zurück";

// A count that is already a multiple of 23, zero included, gets nothing added, so no blank page
// arises; 24 lines grow to 46.
void PadToPage(std::vector<ManualLine>& lines) {
  while (lines.size() % kManualPageLines != 0) lines.emplace_back();
}

// Needs top + kManualPageLines to be no more than the number of lines. The page number is that of
// the top line, so between pages, at top 30, it says page 2.
void Show(CompanionScreen& screen, const std::vector<ManualLine>& lines, int top) {
  const int pages = static_cast<int>(lines.size()) / kManualPageLines;
  const std::string page =
      "Seite " + std::to_string(top / kManualPageLines + 1) + " von " + std::to_string(pages) + " ";
  screen.Fill(0, 0, 0, CompanionScreen::kColumns - 1, kBarAttribute);
  screen.Fill(1, 0, kManualPageLines, CompanionScreen::kColumns - 1, kTextAttribute);
  screen.Fill(CompanionScreen::kRows - 1, 0, CompanionScreen::kRows - 1,
              CompanionScreen::kColumns - 1, kBarAttribute);
  // The blanks push the page count to the right edge. The title and the count must fit in 80 bytes
  // together, or the unsigned subtraction wraps round.
  screen.Write(0, 0,
               std::string(kTitle) +
                   std::string(CompanionScreen::kColumns - kTitle.size() - page.size(), ' ') +
                   page);
  for (int row = 1; row <= kManualPageLines; ++row) {
    const ManualLine& line = lines[static_cast<size_t>(top + row - 1)];
    if (line.text.empty()) continue;
    if (line.heading) screen.Fill(row, 0, row, CompanionScreen::kColumns - 1, kHeadingAttribute);
    screen.Write(row, 1, line.text);
  }
  screen.Write(CompanionScreen::kRows - 1, 0, kKeyLine);
}

}  // namespace

std::vector<ManualLine> ManualLines() {
  std::vector<ManualLine> lines;
  std::string_view text = ManualText();
  while (!text.empty()) {
    // Without a further line break find gives npos, and the minimum takes the rest of the text as
    // the last line.
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.starts_with("== ")) {
      lines.push_back({std::string(line.substr(3)), true});
    } else if (line.starts_with("= ")) {
      // Filling up the previous chapter's last page puts this heading on the first row of a page.
      // For the first chapter the list is still empty and nothing is added.
      PadToPage(lines);
      lines.push_back({std::string(line.substr(2)), true});
    } else if (!lines.empty()) {  // the text's opening line break is no line of the manual
      lines.push_back({std::string(line), false});
    }
  }
  PadToPage(lines);
  return lines;
}

// Works on numbers alone and draws nothing. A key without a meaning here gives top back, which
// RunManual takes as no reason to redraw.
std::optional<int> ManualScroll(int top, std::string_view key, int line_count) {
  // As the line count is a whole number of pages, this is the start of the last page: 69 lines
  // give 46.
  const int last_top = std::max(0, line_count - kManualPageLines);
  if (key.size() == 1 && static_cast<uint8_t>(key[0]) == ascii::kEscape) return std::nullopt;
  // Keys without a character come as two bytes, a zero and the scan code; the switch looks at the
  // second.
  if (key.size() != 2 || key[0] != '\0') return top;
  int next = top;
  switch (static_cast<uint8_t>(key[1])) {
    case scan::kF10:
      return std::nullopt;
    case scan::kPageDown:
      // Goes to the next page boundary, not 23 lines on: from 30 to 46.
      next = (top / kManualPageLines + 1) * kManualPageLines;
      break;
    case scan::kPageUp:
      // From the middle of a page this goes back to that page's start, from 30 to 23; from a
      // boundary it goes a whole page back, from 23 to 0.
      next = top % kManualPageLines != 0 ? top - top % kManualPageLines : top - kManualPageLines;
      break;
    case scan::kDown:
      next = top + 1;
      break;
    case scan::kUp:
      next = top - 1;
      break;
    case scan::kHome:
      next = 0;
      break;
    case scan::kEnd:
      next = last_top;
      break;
    default:
      break;
  }
  // The cases above may step past either end, such as -23 after PgUp at 0; this brings them back
  // into range.
  return std::clamp(next, 0, last_top);
}

void RunManual(Pc& pc) {
  CompanionScreen screen(pc);
  const std::vector<ManualLine> lines = ManualLines();
  std::optional<int> top = 0;
  // No valid top is -1, so the first pass draws; later passes draw only when the position has
  // changed.
  int shown = -1;
  while (top) {
    if (*top != shown) {
      Show(screen, lines, *top);
      shown = *top;
    }
    top = ManualScroll(*top, screen.WaitKey(), static_cast<int>(lines.size()));
  }
}

}  // namespace hw
