// The colour change dialog: a panel with a chart of the 16 colours, two fields for the source
// and the target colour, the recolouring pass and the question whether to write it back.
#include "picture/colour_change.h"

#include <cmath>
#include <optional>
#include <string>

#include "gfx/gfx.h"
#include "gfx/screen.h"
#include "hw/cp437.h"
#include "picture/grafmess.h"
#include "picture/pcx_writer.h"
#include "ui/geditor.h"
#include "ui/msgbox.h"
#include "ui/number_text.h"
#include "ui/panel.h"
#include "ui/scrtools.h"

namespace picture {
namespace {

constexpr int kLabelColours = gfx::TextColours(hw::kYellow, hw::kLightBlue);
constexpr int kColours = 16;
constexpr int kFieldWidth = 2;
constexpr int kSourceRow = 16;
constexpr int kTargetRow = 18;
constexpr int kFieldColumn = 60;
constexpr int kLabelColumn = 20;
constexpr int kMessageRow = 15;
constexpr int kMessageColumn = 15;
constexpr int kMessageWidth = 46;
constexpr int kTypeAheadReads = 20;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Each sample is a 6-column field painted in its colour, three columns right of its number.
void DrawChart() {
  gfx::GText(7, 19, "0           1           2           3", kLabelColours);
  gfx::GText(9, 19, "4           5           6           7", kLabelColours);
  gfx::GText(11, 19, "8           9           10          11", kLabelColours);
  gfx::GText(13, 19, "12          13          14          15", kLabelColours);
  for (int k = 0; k < kColours; ++k) {
    const int row = 7 + 2 * (k / 4);
    const int column = 22 + 12 * (k % 4);
    ui::InputFrame(row, column, 6, 1, hw::kBlack);
    gfx::FloodFill(column * 8 + 24, row * 16 - 8, k, hw::kBlack);
  }
}

void DrawFields() {
  ui::InputFrame(kSourceRow, kFieldColumn, kFieldWidth, 1, hw::kBlack);
  ui::InputFrame(kTargetRow, kFieldColumn, kFieldWidth, 1, hw::kBlack);
  gfx::GText(kSourceRow, kLabelColumn, hw::Cp437("zu ändernde Ausgangsfarbennummer:    "),
             kLabelColours);
  gfx::GText(kTargetRow, kLabelColumn, hw::Cp437("gewünschte Zielfarbennummer:         "),
             kLabelColours);
}

// Asks until two different valid colours stand in the fields; Up in the target field goes
// back to the source field, and wrong numbers are asked again without a word.
void AskColours(int& source, int& target) {
  std::string source_text;
  std::string target_text;
  for (;;) {
    int key = 0;
    ui::InputField(source_text, kSourceRow, kFieldColumn, kFieldWidth, key);
    ui::InputField(target_text, kTargetRow, kFieldColumn, kFieldWidth, key);
    if (key == ui::kKeyUp) continue;
    source = FieldColour(source_text);
    target = FieldColour(target_text);
    if (source >= 0 && target >= 0 && source != target) return;
  }
}

// Reads column by column, as the pass is specified; every read therefore goes to video memory.
void Recolour(int source, int target) {
  gfx::GPointCacheReset();
  for (int x = 0; x < kScreenWidth; ++x) {
    for (int y = 0; y < kScreenHeight; ++y) {
      if (gfx::GPointCached(x, y) == source) gfx::GPointWrite(target);
    }
  }
  gfx::GPointCacheReset();
}

void ShowMessage(const std::string& text, std::string& answer) {
  gfx::Locate(kMessageRow, kMessageColumn);
  ui::MSGBOX(text, kMessageWidth);
  ui::WaitKeyOrClick(answer);
  ui::MSGBOX("", kMessageWidth);
}

// The change goes into the file the picture was opened from; a picture whose file was not
// recorded (the start picture) is the file its name stands for now.
void WriteBack() {
  const std::string& name = CurrentPicture();
  std::optional<hw::DosFileId> target;
  const std::optional<PictureFile>& opened = CurrentPictureFile();
  if (opened && opened->name == name) {
    target = opened->file;
  } else {
    target = hw::Machine().DosIdentify(name);
  }
  const bool written = target && WritePcxFromScreen(name, &*target) == 0;
  // The written file is a new one in the old one's place: it is the picture's file from now on.
  if (written) RecordCurrentPictureFile(name);
  const std::string message =
      written ? hw::Cp437("Die Änderung wurde erfolgreich als ") + name + " gespeichert"
              : hw::Cp437("Die Änderung konnte nicht in ") + name + " gespeichert werden";
  std::string key;
  ShowMessage(message, key);
}

}  // namespace

int FieldColour(std::string_view field) {
  // The default rounding mode rounds halves to the even neighbour.
  const double number = std::nearbyint(static_cast<double>(ui::ReadNumber(field)));
  if (!(number >= 0 && number < kColours)) return -1;
  return static_cast<int>(number);
}

void ChangeColour() {
  ui::PreserveUiConfig(0);
  ui::DrawPanel(125, 75, 520, 313);
  DrawChart();
  DrawFields();
  int source = 0;
  int target = 0;
  AskColours(source, target);
  ui::PreserveUiConfig(1);
  ui::DiscardKeys(kTypeAheadReads);
  ShowCurrentPicture();
  Recolour(source, target);
  std::string answer;
  ShowMessage(hw::Cp437("Soll die Farbänderung durch Überschreiben der PCX-Ausgangsgrafik "
                        "gesichert werden  J/N ?"),
              answer);
  // The change is written with the message box gone, since the writer takes the whole screen.
  if (answer == "j" || answer == "J") WriteBack();
}

}  // namespace picture
