// A sample chart as a phone photo of a print: rendered large, at a slant in perspective,
// slightly blurred, saved as JPEG. The plot area's corners in the photo are written beside it.
#pragma once
#include <filesystem>

#include "true_data.h"

namespace samples {

// Photographs the chart on the current screen, whose reference points `truth` states, into
// `jpeg`; `corners` gets the line
// "corners X1,Y1,X2,Y2,X3,Y3,X4,Y4": the plot area's corners (top-left, top-right,
// bottom-right, bottom-left) in photo pixels, ready for --corners.
bool WriteTestPhoto(const TrueData& truth, const std::filesystem::path& jpeg,
                    const std::filesystem::path& corners);

}  // namespace samples
