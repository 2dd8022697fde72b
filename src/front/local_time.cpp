/*
 * Computes the local time of day from a single clock reading, so that the seconds and their
 * fraction belong to the same instant.
 */
#include "front/local_time.h"

#include <chrono>
#include <ctime>

namespace front {

double LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  // 13:05:07.250 gives 47107.25.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(ms.count() % 1000) / 1000.0;
}

}  // namespace front
