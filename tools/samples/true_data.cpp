/*
 * Builds the text in memory, one record a line: each call appends to the shared text_, so records
 * stand in call order and nothing is sorted or checked. Reference and Point both go through
 * Record, which fixes their field order. WriteFile is separate and takes the finished string.
 */
#include "true_data.h"

#include <cstdio>
#include <fstream>

namespace samples {

namespace {

// Keeps nine significant digits and drops trailing zeros: 0.5 gives "0.5", 1234567890 gives
// "1.23456789e+09".
std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace

TrueData::TrueData(std::string title) {
  text_ = "# " + std::move(title) + "\n";
  text_ += "# ref NAME PX PY VX VY | point PX PY VX VY | axis x|y linear|log\n";
  text_ += "# curve-colour N | area A; pixels: column, row from the top\n";
}

void TrueData::AxisDivision(char axis, bool log) {
  text_ += std::string("axis ") + axis + (log ? " log\n" : " linear\n");
}

void TrueData::Reference(const char* name, PointD pixel, double vx, double vy) {
  Record(std::string("ref ") + name, pixel, vx, vy);
}

void TrueData::Point(PointD pixel, double vx, double vy) {
  Record("point", pixel, vx, vy);
}

void TrueData::CurveColour(int colour) {
  text_ += "curve-colour " + std::to_string(colour) + "\n";
}

void TrueData::Area(double area) {
  text_ += "area " + Number(area) + "\n";
}

void TrueData::Corner(PointD pixel) {
  text_ += "corner " + std::to_string(Round(pixel.x)) + " " + std::to_string(Round(pixel.y)) + "\n";
}

// The text must be a single line, since only its start gets the # mark.
void TrueData::Note(const std::string& text) {
  text_ += "# " + text + "\n";
}

// Abscissa differs from origin only in x value, ordinate only in y value.
void TrueData::Calibration(const Chart& chart) {
  AxisDivision('x', chart.x.log);
  AxisDivision('y', chart.y.log);
  Reference("origin", chart.Origin(), chart.x.value0, chart.y.value0);
  Reference("abscissa", chart.AbscissaPoint(), chart.x.value1, chart.y.value0);
  Reference("ordinate", chart.OrdinatePoint(), chart.x.value0, chart.y.value1);
}

void TrueData::Record(const std::string& keyword, PointD pixel, double vx, double vy) {
  text_ += keyword + " " + std::to_string(Round(pixel.x)) + " " + std::to_string(Round(pixel.y)) +
           " " + Number(vx) + " " + Number(vy) + "\n";
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so a late write error still reaches the result; a failed open
  // does too.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace samples
