#include "ui/module_state.h"

#include "ui/cursor.h"
#include "ui/geditor.h"

namespace ui {

void ResetModuleState() {
  ResetCursorState();
  ResetEditorState();
  ResetMessageBoxState();
  ResetMenuBarState();
  ResetPreservedUiConfigState();
  ResetListState();
}

}  // namespace ui
