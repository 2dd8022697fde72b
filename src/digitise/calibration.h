// The calibration record: filled by the calibration command, read by the transformation.
#pragma once
#include <cstdint>

namespace digitise {

struct CalibrationRecord {
  int16_t OriginX = 0;
  int16_t AbscissaX = 0;
  int16_t OriginUp = 0;
  int16_t OrdinateUp = 0;
  float LeftValue = 0;
  float RightValue = 0;
  float LowerValue = 0;
  float UpperValue = 0;
  int16_t LogAbscissa = 0;
  int16_t LogOrdinate = 0;
  float AbscissaSlope = 0;
  float OrdinateLean = 0;
};

// The one record of the run (all 0 at program start).
CalibrationRecord& Calibration();

}  // namespace digitise
