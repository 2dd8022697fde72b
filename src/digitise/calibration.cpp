#include "digitise/calibration.h"

namespace digitise {

CalibrationRecord& Calibration() {
  static CalibrationRecord record;
  return record;
}

}  // namespace digitise
