// A slanted scan: the sheet lay turned on the scanner. The whole screen is turned about its
// centre, so text, axes and curves lean together as they would on a real scan.
#pragma once
#include "chart.h"

namespace samples {

inline constexpr PointD kScreenCentre{319.5, 239.5};

// Where a pixel of the unturned sheet lands when the sheet is turned by `degrees`
// (counter-clockwise as seen on the screen, so the abscissa rises to the right).
PointD Turn(PointD pixel, double degrees);

// Turns the screen's picture; pixels that come from beyond the sheet take `paper_colour`.
void TurnScreen(double degrees, int paper_colour);

}  // namespace samples
