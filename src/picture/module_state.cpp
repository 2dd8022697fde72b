/*
 * Resets the picture layer by running both parts' own resets.
 */
#include "picture/module_state.h"

namespace picture {

void ResetModuleState() {
  ResetCurrentPictureState();
  ResetDecoderState();
}

}  // namespace picture
