// What the dialog layer keeps between calls, and its way back to a fresh run's values.
#pragma once

namespace ui {

// The whole module's state as a fresh run starts with it.
void ResetModuleState();

// Each file's part (the line editor's, which also resets its cursor, is in its header).
void ResetMessageBoxState();
void ResetMenuBarState();
void ResetPreservedUiConfigState();
void ResetListState();

}  // namespace ui
