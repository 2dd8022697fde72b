// The one-line information strip at the top left of the screen: the first 480 pixels of pixel
// rows 0 to 15, saved off-screen before a transient text is drawn into it.
#pragma once
#include <string>
#include <string_view>

namespace digitise {

void SaveInfoStrip();
void RestoreInfoStrip();
// Black glyphs at pixel row 1, text column 1, over whatever the strip shows.
void ShowInfoText(std::string_view text);

// "X;Y" in the number text form, as the crosshair's coordinate display shows it.
std::string CoordinateText(float x, float y);
// "X;Y     N.Diagrammpunkt", the text that announces a picked point.
std::string PointInfoText(float x, float y, int number);

}  // namespace digitise
