// The vertical selection list in a double-line frame, with a scroll bar when it must scroll.
#pragma once
#include <string>
#include <vector>

namespace ui {

// entries[0] is unused; entries 1..n are shown (n = the last non-empty one).
void VERTMENU(std::vector<std::string>& entries, int& sel, int width, int& max_row,
              std::string& key, int& state);

}  // namespace ui
