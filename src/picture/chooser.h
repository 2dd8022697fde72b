// The PCX file chooser: lists the pictures of the current directory and returns a name.
#pragma once
#include <string>

namespace picture {
// NAME.PCX of the chosen entry, "GRAFMESS.PIC" when the list was cancelled, "NO" when there
// was nothing to choose.
std::string ChoosePicture();
}  // namespace picture
