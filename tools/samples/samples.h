// The start picture and the sample charts: each generator draws on the 640x480 16-colour
// screen of the current machine (freshly switched to mode 12h) and, for the charts, returns
// the true data computed from the model it drew.
#pragma once
#include "true_data.h"

namespace samples {

void DrawTitlePicture();

TrueData DrawLinearChart();
TrueData DrawLogXChart();
TrueData DrawSlantedChart();
TrueData DrawLine2Chart();
TrueData DrawIndicatorChart();

// Paper and ink of the charts. No chart uses colour 2 or 3: the program's marks and the
// planimetry draw with them, and picture pixels of those colours would disturb the fills.
inline constexpr int kInk = 0;
inline constexpr int kPaper = 15;

}  // namespace samples
