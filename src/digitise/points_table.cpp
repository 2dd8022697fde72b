/*
 * Builds the text of one table line, resets the status for a new table and reports a failed write.
 */
#include "digitise/points_table.h"

#include "gfx/screen.h"
#include "hw/cp437.h"
#include "status/status.h"
#include "ui/msgbox.h"
#include "ui/number_text.h"
#include "ui/scrtools.h"

namespace digitise {
namespace {

constexpr int kMessageRow = 10;
constexpr int kMessageWidth = 46;

}  // namespace

void BeginTable() {
  status::ProgramStatus& s = status::Writable();
  s.table_begun = true;
  s.planimetry_result.clear();
}

std::string TableLine(int number, float x, float y) {
  // A blank follows each of the three values, the last one too, ahead of CR LF.
  return ui::NumberText(number) + " " + ui::NumberText(x) + " " + ui::NumberText(y) + " \r\n";
}

void ReportTableFailure() {
  gfx::Locate(kMessageRow, 10);
  ui::MSGBOX(hw::Cp437("Die Punktetabelle TABELLE.TMP kann im aktuellen Verzeichnis nicht "
                       "geschrieben werden (schreibgeschützt oder Datenträger voll)."),
             kMessageWidth);
  // The key is dropped: whichever key or click ends the wait, the effect is the same.
  std::string key;
  ui::WaitKeyOrClick(key);
  ui::MSGBOX("", kMessageWidth);
}

}  // namespace digitise
