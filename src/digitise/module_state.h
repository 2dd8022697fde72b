// What the digitising layer keeps between calls, and its way back to a fresh run's values.
#pragma once

namespace digitise {

// The whole module's state as a fresh run starts with it.
void ResetModuleState();

// Each file's part.
void ResetCalibrationState();
void ResetLastPickState();

}  // namespace digitise
