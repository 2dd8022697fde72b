/*
 * Clears the menu tables, the menu state and the remembered status code.
 */
#include "shell/module_state.h"

namespace shell {

void ResetModuleState() {
  ResetMenuTablesState();
  ResetStatusLineState();
}

}  // namespace shell
