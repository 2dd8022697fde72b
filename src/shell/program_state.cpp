/*
 * Calls the reset of each of the five modules, the shell last; state kept anywhere else needs its
 * own call here.
 */
#include "shell/program_state.h"

#include "digitise/module_state.h"
#include "gfx/module_state.h"
#include "picture/module_state.h"
#include "shell/module_state.h"
#include "ui/module_state.h"

namespace shell {

void ResetProgramState() {
  gfx::ResetModuleState();
  ui::ResetModuleState();
  picture::ResetModuleState();
  digitise::ResetModuleState();
  ResetModuleState();
}

}  // namespace shell
