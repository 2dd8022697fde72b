/*
 * Runs the save dialog as a loop: ask for a name, check it, ask before overwriting, copy. A
 * refused name, a declined overwrite or a failed copy leads back to the name entry; a finished
 * copy, or Escape once a copy has failed, ends it. The status records the stage reached, and the
 * points table itself is only read here.
 */
#include "digitise/save_table.h"

#include <optional>
#include <string>

#include "digitise/points_table.h"
#include "digitise/save_name.h"
#include "digitise/table_copy.h"
#include "gfx/dos_file.h"
#include "gfx/gfx.h"
#include "gfx/screen.h"
#include "hw/cp437.h"
#include "status/status.h"
#include "ui/geditor.h"
#include "ui/input_codes.h"
#include "ui/msgbox.h"
#include "ui/panel.h"
#include "ui/scrtools.h"

namespace digitise {
namespace {

// A point's line holds three blanks and CR LF besides its numbers, so a table shorter than this
// holds no point.
constexpr size_t kShortestTable = 3;
constexpr int kLabelColours = gfx::TextColours(hw::kYellow, hw::kLightBlue);
constexpr int kNameRow = 14;
constexpr int kNameColumn = 35;
constexpr int kNameWidth = 8;
constexpr int kMessageRow = 20;
constexpr int kQuestionWidth = 44;
constexpr int kConfirmationWidth = 34;

// Runs for each new question for a name, which also takes the stage back from kOverwrite to kName.
void DrawNameEntry() {
  status::Writable().save_stage = status::SaveStage::kName;
  gfx::GText(12, 25, "Diagrammdaten sichern", kLabelColours);
  gfx::GText(kNameRow, 24, "Dateiname:         .DAT", kLabelColours);
  ui::InputFrame(kNameRow, kNameColumn, kNameWidth, 1, hw::kBlack);
}

// Shows a message at row 20 until a key or a click; returns the key string.
std::string Tell(const std::string& text, int width) {
  gfx::Locate(kMessageRow, 20);
  ui::MSGBOX(text, width);
  std::string key;
  ui::WaitKeyOrClick(key);
  ui::MSGBOX("", width);
  return key;
}

std::string WithoutLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string WithoutTrailingBlanks(const std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// The typed name; nothing when the user leaves with Escape on an empty field, which is only
// offered after a failed save.
std::optional<std::string> AskName(bool may_leave) {
  // Leading blanks stay in the result: " AB" comes back as it is and is then refused, because a
  // blank is no name character. "AB " becomes "AB".
  DrawNameEntry();
  std::string name;
  int key = 0;
  do {
    ui::InputField(name, kNameRow, kNameColumn, kNameWidth, key);
    // Escape counts only while the field is blank; with text in it, the text is taken as the name.
    if (may_leave && key == ui::kKeyEscape && WithoutLeadingBlanks(name).empty())
      return std::nullopt;
  } while (WithoutLeadingBlanks(name).empty());
  return WithoutTrailingBlanks(name);
}

bool MayOverwrite(const std::string& file) {
  if (!gfx::DosFileExists(file)) return true;
  status::Writable().save_stage = status::SaveStage::kOverwrite;
  const std::string answer =
      Tell(hw::Cp437("Datenfile im aktuellen Verzeichnis existiert bereits. Überschreiben J/N ?"),
           kQuestionWidth);
  // Any answer but j or J keeps the old file and leads back to the name.
  return answer == "j" || answer == "J";
}

bool CopyTable(const std::string& file) {
  // A table that can no longer be read counts as a failed copy, so the user hears of it.
  const std::optional<std::string> table = gfx::ReadDosFile(kTableFile);
  return table && WriteFileSafely(file, TableLines(*table));
}

void RunDialog() {
  ui::DrawPanel(160, 155, 390, 243);
  // Stays true once set, so Escape remains open to the user even if the next name is refused or
  // its overwrite declined.
  bool failed = false;
  for (;;) {
    const std::optional<std::string> name = AskName(failed);
    if (!name) return;
    if (!IsDosBaseName(*name)) {
      Tell(hw::Cp437("Ungültiger Dateiname! Erlaubt sind bis zu 8 Buchstaben, Ziffern oder die "
                     "Zeichen _ - $ ~ ! # % & ' ( ) { } @ ^, ohne Laufwerk, Pfad, Platzhalter "
                     "und Gerätenamen wie CON, PRN, AUX oder NUL."),
           kQuestionWidth);
      continue;
    }
    const std::string file = *name + ".DAT";
    if (!MayOverwrite(file)) continue;
    if (!CopyTable(file)) {
      Tell(hw::Cp437("Datenfile konnte nicht gesichert werden unter: ") + file +
               hw::Cp437(" (schreibgeschützt oder Datenträger voll). Bitte einen anderen "
                         "Namen eingeben oder mit ESC im leeren Feld ohne Sichern abbrechen; "
                         "die Punkte bleiben in TABELLE.TMP."),
           kQuestionWidth);
      failed = true;
      continue;
    }
    status::Writable().save_stage = status::SaveStage::kSaved;
    Tell(hw::Cp437("Datenfile im aktuellen Verzeichnis gesichert unter: ") + file,
         kConfirmationWidth);
    return;
  }
}

}  // namespace

void SaveTable() {
  const std::optional<std::string> table = gfx::ReadDosFile(kTableFile);
  if (!table || table->size() < kShortestTable) return;
  // The two calls bracket the dialog. RunDialog returns normally after a save and after Escape, so
  // the second call follows in both cases.
  ui::PreserveUiConfig(0);
  RunDialog();
  ui::PreserveUiConfig(1);
}

}  // namespace digitise
