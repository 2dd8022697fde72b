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
Editor editor;

// "" -> 0, one character -> its code, a zero and a scan code -> minus the scan code.
int KeyCode(std::string_view key) {
  if (key.empty()) return 0;
  if (key.size() == 1) return static_cast<unsigned char>(key[0]);
  return -static_cast<unsigned char>(key[1]);
}

void DrawCursor(int period) {
  CURSOR((editor.cursor_column - 1) * 8, editor.row_top,
         editor.insert != 0 ? kInsertWidth : kOverwriteWidth, editor.cell_height - 1,
         editor.visible, period);
}

void HideCursor() {
  if (editor.visible != 0) DrawCursor(kCursorToggleNow);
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
  if (editor.insert != 0) {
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
  editor.cell_height = UiConfig(gfx::kCellHeight);
  editor.row_top = (row - 1) * editor.cell_height;
  int p = std::max(1, std::min(gfx::CursorColumn() - column + 1, n));
  if (n < 1) {
    // Nothing to edit: one key read, and the caller sees the cursor outside the field.
    key = KeyCode(gfx::InKey());
    position = 0;
    return;
  }
  Redraw(row, column, buffer);
  editor.last_position = 0;
  for (;;) {
    if (p != editor.last_position) {
      HideCursor();
      editor.last_position = p;
    }
    editor.cursor_column = column + p - 1;
    DrawCursor(kBlinkTicks);
    key = KeyCode(gfx::InKey());
    if (key == kKeyBackspace) {
      --p;
      if (p >= 1) {
        if (editor.insert != 0) {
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
      editor.insert = ~editor.insert;
    } else if (key == kKeyDelete) {
      CloseGap(buffer, p - 1);
      Redraw(row, column, buffer);
      editor.last_position = 0;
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
  return editor.insert;
}

void ResetEditorState() {
  editor = Editor{};
  ResetCursorState();
}

}  // namespace ui
