/*
 * Holds the one calibration record and hands it out by reference, so callers' writes last until a
 * reset.
 */
#include "digitise/calibration.h"

#include "digitise/module_state.h"

namespace digitise {

namespace {

CalibrationRecord g_calibration;

}  // namespace

CalibrationRecord& Calibration() {
  return g_calibration;
}

void ResetCalibrationState() {
  g_calibration = {};
}

}  // namespace digitise
