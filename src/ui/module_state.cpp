#include "ui/module_state.h"

#include "ui/geditor.h"

namespace ui {

void ResetModuleState() {
  // The editor's reset takes its cursor with it.
  ResetEditorState();
  ResetMessageBoxState();
  ResetMenuBarState();
  ResetPreservedUiConfigState();
  ResetListState();
}

}  // namespace ui
