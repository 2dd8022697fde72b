// TABELLE.TMP, the points table of measuring and planimetry: one line per picked point,
// "n x y " in the number text form, each line ended by CR LF.
#pragma once
#include <string>

#include "gfx/dos_file.h"

namespace digitise {

inline constexpr const char* kTableFile = "TABELLE.TMP";

// The line of point `number` at diagram values (x, y).
std::string TableLine(int number, float x, float y);

class PointsTable {
 public:
  // Creates the table anew, replacing an earlier one; false when it cannot be created.
  bool Create() { return file_.Create(kTableFile); }
  // False when the line could not be written whole.
  bool Append(int number, float x, float y) { return file_.Write(TableLine(number, x, y)); }
  bool Close() { return file_.Close(); }

 private:
  gfx::DosOutputFile file_;
};

// A measuring or planimetry command begins a new table, for which the status holds no
// planimetry result yet.
void BeginTable();

// Tells the user that TABELLE.TMP cannot be written and waits for a key or a click.
void ReportTableFailure();

}  // namespace digitise
