// The line editor and the input dialogs: fields drawn over the picture, edited with a
// blinking cursor in overwrite or insert mode.
#pragma once
#include <string>

#include "ui/input_codes.h"

namespace ui {

// A white field of width x height text cells, top-left cell (row, column), in a one-pixel
// frame of colour frame_colour.
void InputFrame(int row, int column, int width, int height, int frame_colour);
// Edits `buffer` (its length stays) shown at the text cursor row from `column`, starting at the
// text cursor column; returns on Enter, Escape, a key it does not handle or a move out of the
// field, with that key in `key` and the cursor position (0 or length + 1 when moved out).
void GEDITOR(std::string& buffer, int column, int& key, int& position);
// Runs the editor at (row, column) until Enter, Escape or Up; returns the whole field
// (width characters, in capitals) in `text` and the ending key code in `key`.
void InputField(std::string& text, int row, int column, int width, int& key);
// Mode 0 saves the display parameters of the shared table, mode 1 puts them back.
void PreserveUiConfig(int mode);

// -1 in insert mode, 0 in overwrite mode; the Insert key switches it for the rest of the run.
int EditorInsertMode();
// Back to the state of a fresh run: overwrite mode, no cursor shown.
void ResetEditorState();

}  // namespace ui
