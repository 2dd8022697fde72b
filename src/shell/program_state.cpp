#include "shell/program_state.h"

#include "digitise/module_state.h"
#include "gfx/module_state.h"
#include "picture/module_state.h"
#include "shell/module_state.h"
#include "status/status.h"
#include "ui/module_state.h"

namespace shell {

void ResetProgramState() {
  status::ResetModuleState();  // first: the modules' own resets give their parts start values
  gfx::ResetModuleState();
  ui::ResetModuleState();
  picture::ResetModuleState();
  digitise::ResetModuleState();
  ResetModuleState();
}

}  // namespace shell
