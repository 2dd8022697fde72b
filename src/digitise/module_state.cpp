/*
 * Returns the calibration record and the last pick position to their initial values.
 */
#include "digitise/module_state.h"

namespace digitise {

void ResetModuleState() {
  ResetCalibrationState();
  ResetLastPickState();
}

}  // namespace digitise
