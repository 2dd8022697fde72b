// The dialog panel of the calibration: four reference values and the two axis divisions,
// edited field by field over the picture and stored in the calibration record.
#pragma once

namespace digitise {

// Opens with the record's values, edits them (Up steps back, Up in the first field goes to
// the final confirmation of the last field) and stores every field left forward. A
// logarithmic axis whose reference values are not both positive ends up linear.
void RunCalibrationDialog();

}  // namespace digitise
