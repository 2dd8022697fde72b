/*
 * Hands out the status's own calibration record by reference, so writes land there directly.
 */
#include "digitise/calibration.h"

#include "digitise/module_state.h"

namespace digitise {

CalibrationRecord& Calibration() {
  return status::Writable().calibration;
}

void ResetCalibrationState() {
  Calibration() = {};
}

}  // namespace digitise
