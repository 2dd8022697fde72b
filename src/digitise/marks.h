// The marks the digitising commands leave on the picture until it is shown again.
#pragma once
#include <cstdint>

namespace digitise {

// The reference mark of the calibration: a green cross 31 pixels wide and high with black
// edges, drawn over the picture.
void MarkPoint(int16_t x, int16_t y);
// The mark of a measured point: an exclusive-or plus sign 9 pixels across whose centre keeps
// the picture's colour; marking the same pixel again takes it off.
void MarkMeasuredPoint(int16_t x, int16_t y);

}  // namespace digitise
