// What the picture layer keeps between calls, and its way back to a fresh run's values.
#pragma once

namespace picture {

// The whole module's state as a fresh run starts with it.
void ResetModuleState();

// Each file's part.
void ResetCurrentPictureState();
void ResetDecoderState();

}  // namespace picture
