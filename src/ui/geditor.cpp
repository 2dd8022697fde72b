// The line editor: a fixed-length buffer edited in place at a field, with a blinking cursor
// and an overwrite or insert mode that stays from one field to the next.
#include "ui/geditor.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "gfx/gfx.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "ui/cursor.h"

namespace ui {
namespace {

using gfx::UiConfig;

// The title colour word colours the field text as well.
constexpr int kFieldColours = gfx::kTitleColours;
constexpr int kBlinkTicks = 9;
constexpr int kOverwriteWidth = 3;  // a bar at the left of the cell
constexpr int kInsertWidth = 10;    // the cell and two pixels of the next one
constexpr int kFirstEntered = 32;
constexpr int kLastEntered = 254;

struct Editor {
  int insert = 0;  // 0 overwrite, -1 insert
  int visible = 0;
  int last_position = 0;
  int cursor_column = 0;
  int row_top = 0;
  int cell_height = 16;
};
Editor g_editor;

// "" -> 0, one character -> its code, a zero and a scan code -> minus the scan code.
int KeyCode(std::string_view key) {
  if (key.empty()) return 0;
  if (key.size() == 1) return static_cast<unsigned char>(key[0]);
  return -static_cast<unsigned char>(key[1]);
}

void DrawCursor(int period) {
  CURSOR((g_editor.cursor_column - 1) * 8, g_editor.row_top,
         g_editor.insert != 0 ? kInsertWidth : kOverwriteWidth, g_editor.cell_height - 1,
         g_editor.visible, period);
}

void HideCursor() {
  if (g_editor.visible != 0) DrawCursor(kCursorToggleNow);
}

void Redraw(int row, int column, const std::string& buffer) {
  HideCursor();
  gfx::GText(row, column, buffer, UiConfig(kFieldColours));
}

int EndPosition(const std::string& buffer) {
  const auto last = buffer.find_last_not_of(' ');
  if (last == std::string::npos) return 1;
  return std::min(static_cast<int>(last) + 2, static_cast<int>(buffer.size()));
}

// Characters from `from` (0-based) on move one place left; a blank fills the last place.
void CloseGap(std::string& buffer, int from) {
  buffer.erase(static_cast<size_t>(from), 1);
  buffer.push_back(' ');
}

void Enter(std::string& buffer, int p, int code) {
  const char c = static_cast<char>(code);
  if (g_editor.insert != 0) {
    buffer.insert(buffer.begin() + (p - 1), c);
    buffer.pop_back();
  } else {
    buffer[static_cast<size_t>(p - 1)] = c;
  }
}

}  // namespace

void GEDITOR(std::string& buffer, int column, int& key, int& position) {
  const int n = static_cast<int>(buffer.size());
  const int row = gfx::CursorRow();
  g_editor.cell_height = UiConfig(gfx::kCellHeight);
  g_editor.row_top = (row - 1) * g_editor.cell_height;
  int p = std::max(1, std::min(gfx::CursorColumn() - column + 1, n));
  if (n < 1) {
    // Nothing to edit: one key read, and the caller sees the cursor outside the field.
    key = KeyCode(gfx::InKey());
    position = 0;
    return;
  }
  Redraw(row, column, buffer);
  g_editor.last_position = 0;
  for (;;) {
    if (p != g_editor.last_position) {
      HideCursor();
      g_editor.last_position = p;
    }
    g_editor.cursor_column = column + p - 1;
    DrawCursor(kBlinkTicks);
    key = KeyCode(gfx::InKey());
    if (key == kKeyBackspace) {
      --p;
      if (p >= 1) {
        if (g_editor.insert != 0) {
          CloseGap(buffer, p - 1);
        } else {
          buffer[static_cast<size_t>(p - 1)] = ' ';
        }
      }
      Redraw(row, column, buffer);
    } else if (key >= kFirstEntered && key <= kLastEntered) {
      Enter(buffer, p, key);
      Redraw(row, column, buffer);
      ++p;
    } else if (key == kKeyLeft) {
      --p;
    } else if (key == kKeyRight) {
      ++p;
    } else if (key == kKeyHome) {
      p = 1;
    } else if (key == kKeyEnd) {
      p = EndPosition(buffer);
    } else if (key == kKeyInsert) {
      HideCursor();
      g_editor.insert = ~g_editor.insert;
    } else if (key == kKeyDelete) {
      CloseGap(buffer, p - 1);
      Redraw(row, column, buffer);
      g_editor.last_position = 0;
    } else if (key != 0) {
      // Enter, Escape and every key the editor does not handle end the field.
      HideCursor();
      break;
    }
    if (p < 1 || p > n) {
      HideCursor();
      break;
    }
  }
  position = p;
}

int EditorInsertMode() {
  return g_editor.insert;
}

void ResetEditorState() {
  g_editor = Editor{};
  ResetCursorState();
}

}  // namespace ui
