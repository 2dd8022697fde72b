// The calibration record: filled by the calibration command, read by the transformation.
#pragma once
#include "status/status.h"

namespace digitise {

using CalibrationRecord = status::CalibrationRecord;

// The one record of the run (all 0 at program start), the one the program's status shows.
CalibrationRecord& Calibration();

}  // namespace digitise
