// The true data of a sample chart, written beside it as NAME.txt so that tests can compare
// what the program measures with what was drawn.
//
// Format: one record a line, fields separated by single blanks; lines starting with # are
// comments.
//   axis x|y linear|log           the division of an axis
//   ref origin|abscissa|ordinate PX PY VX VY
//                                 a reference point: pixel column, pixel row (0 at the top),
//                                 diagram x value, diagram y value
//   point PX PY VX VY             a point on the curve, as above
//   curve-colour N                the colour number the curve is drawn with
//   area A                        the area the closed curve encloses, in diagram units
//   corner PX PY                  a pixel on a closed curve's outline, as a user would click
//                                 it for planimetry; the corners follow the loop in order
#pragma once
#include <filesystem>
#include <string>

#include "chart.h"

namespace samples {

class TrueData {
 public:
  explicit TrueData(std::string title);

  void AxisDivision(char axis, bool log);
  void Reference(const char* name, PointD pixel, double vx, double vy);
  void Point(PointD pixel, double vx, double vy);
  void CurveColour(int colour);
  void Area(double area);
  void Corner(PointD pixel);
  // A comment line, for what a chart's records need explaining.
  void Note(const std::string& text);

  // The reference points and the axis divisions of a chart drawn without slant.
  void Calibration(const Chart& chart);

  const std::string& text() const { return text_; }

 private:
  void Record(const std::string& keyword, PointD pixel, double vx, double vy);
  std::string text_;
};

// Writes `bytes` to `path`; false when it could not be written completely.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace samples
