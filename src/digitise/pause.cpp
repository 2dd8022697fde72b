/*
 * Busy-waits on the clock; the two loops differ only when the elapsed time exactly equals the
 * limit.
 */
#include "digitise/pause.h"

#include "gfx/screen.h"

namespace digitise {

void WaitMoreThan(double start, double seconds) {
  while (gfx::SecondsSince(start) <= seconds) {
  }
}

void WaitAtLeast(double start, double seconds) {
  while (gfx::SecondsSince(start) < seconds) {
  }
}

}  // namespace digitise
