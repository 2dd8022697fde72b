// The current picture and how it is shown.
#pragma once
#include <string>

namespace picture {

// The file name of the picture shown (start value "grafmess.pic") and its display path
// (0 buffered, nonzero with its own palette).
std::string& CurrentPicture();
int& ColourPicture();

void ShowCurrentPicture();
void ShowPcxWithPalette(const std::string& name);

}  // namespace picture
