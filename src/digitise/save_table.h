// The save dialog at the end of a measuring run: TABELLE.TMP copied into NAME.DAT.
#pragma once

namespace digitise {

// Shows nothing when the table holds no point. Otherwise asks for a name (a DOS name of up
// to 8 characters; others are refused and asked again), asks before overwriting, copies the
// table and confirms. A copy that fails is reported and the name asked again; after such a
// failure Escape on an empty name leaves the dialog.
void SaveTable();

}  // namespace digitise
