// The short pauses of the digitising commands, on the time-of-day clock and right across
// midnight.
#pragma once

namespace digitise {

// Waits until more than `seconds` have passed since `start` (a time of day).
void WaitMoreThan(double start, double seconds);
// Waits until at least `seconds` have passed since `start`.
void WaitAtLeast(double start, double seconds);

}  // namespace digitise
