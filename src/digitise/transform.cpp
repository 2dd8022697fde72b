#include "digitise/transform.h"

#include <cmath>

#include "digitise/calibration.h"

namespace digitise {
namespace {

double Log10(double value) {
  return std::log(value) / std::log(10.0);
}

// A scale or value without a defined rounding step (equal reference values, no calibration
// yet, a logarithm of zero or less) gives the reference value in whole numbers, so the
// coordinate display and the tables never hang or show garbage.
float Undefined(float reference) {
  return std::isfinite(reference) ? static_cast<float>(std::floor(reference + 0.5)) : 0.0f;
}

// The smallest power of ten m >= 1 for which log10(value * m) reaches `exponent`. The search
// is bounded: a value too small for any step of single precision keeps the last step.
double RoundingStep(double value, double exponent) {
  double m = 1;
  for (int i = 0; i < 60 && Log10(value * m) < exponent; ++i) m *= 10;
  return m;
}

float RoundToStep(double value, double m) {
  // floor on a double, not a 32-bit cast, so large values round instead of wrapping.
  return static_cast<float>(std::floor(value * m + 0.5) / m);
}

float Evaluate(double distance, int16_t from_px, int16_t to_px, float low, float high,
               int16_t logarithmic) {
  const float span = static_cast<float>(to_px - from_px);
  if (logarithmic == 0) {
    const float k = static_cast<float>(static_cast<float>(high - low) / span);
    if (!std::isfinite(k) || k == 0) return Undefined(low);
    const double m = RoundingStep(std::fabs(k), 0);
    return RoundToStep(distance * k + low, m);
  }
  if (!(low > 0) || !(high > 0)) return Undefined(low);
  const float decades = static_cast<float>(Log10(high) - Log10(low));
  const float k = static_cast<float>(decades / span);
  if (!std::isfinite(k)) return Undefined(low);
  const double value = std::pow(10.0, distance * k + Log10(low));
  if (!std::isfinite(value) || !(value > 0)) return Undefined(low);
  const double m = RoundingStep(value, 3);
  return RoundToStep(value, m);
}

}  // namespace

float DiagramX(int16_t x, int16_t y, float& result) {
  const CalibrationRecord& c = Calibration();
  const double a = 479 - y;
  const double dx = x + (a - c.OriginUp) * c.OrdinateLean - c.OriginX;
  result = Evaluate(dx, c.OriginX, c.AbscissaX, c.LeftValue, c.RightValue, c.LogAbscissa);
  return result;
}

float DiagramY(int16_t y, int16_t x, float& result) {
  const CalibrationRecord& c = Calibration();
  const double a = 479 - y;
  const double dy = a - (x - c.OriginX) * static_cast<double>(c.AbscissaSlope) - c.OriginUp;
  result = Evaluate(dy, c.OriginUp, c.OrdinateUp, c.LowerValue, c.UpperValue, c.LogOrdinate);
  return result;
}

}  // namespace digitise
