/*
 * Restores the starting values by running each stateful part's own reset.
 */
#include "gfx/module_state.h"

namespace gfx {

void ResetModuleState() {
  ResetMouseState();
  ResetPixelCacheState();
  ResetUiConfigState();
}

}  // namespace gfx
