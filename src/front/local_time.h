// The time of day the machine starts at when a person sits at it (window, browser tab).
#pragma once

namespace front {

// Seconds since local midnight, to the millisecond.
double LocalTimeOfDay();

}  // namespace front
