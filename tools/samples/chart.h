// The model a sample chart is drawn from: two axes that tie diagram values to pixels, and
// the drawing helpers every chart shares. The true-data files are computed from the same
// model, so what they state is what the picture shows.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace samples {

struct PointD {
  double x = 0;
  double y = 0;
};

// Value `value0` sits at pixel `pixel0` (the origin), `value1` at pixel `pixel1` (the
// abscissa or ordinate reference point).
struct Axis {
  double value0 = 0;
  double value1 = 1;
  int pixel0 = 0;
  int pixel1 = 1;
  bool log = false;

  double Pixel(double value) const;
};

struct Chart {
  Axis x;
  Axis y;

  PointD Pixel(double vx, double vy) const { return {x.Pixel(vx), y.Pixel(vy)}; }
  PointD Origin() const { return {double(x.pixel0), double(y.pixel0)}; }
  PointD AbscissaPoint() const { return {double(x.pixel1), double(y.pixel0)}; }
  PointD OrdinatePoint() const { return {double(x.pixel0), double(y.pixel1)}; }
};

int Round(double value);

// Grid lines across the plot area at the given values of each axis.
void DrawGridX(const Chart& chart, const std::vector<double>& values, int colour);
void DrawGridY(const Chart& chart, const std::vector<double>& values, int colour);

// Both axes from the origin past the reference points, with arrow heads.
void DrawAxes(const Chart& chart, int colour);

// Tick marks with their labels (code page 437) below the abscissa / left of the ordinate.
void DrawTicksX(const Chart& chart, const std::vector<double>& values,
                const std::vector<std::string>& labels, int colour);
void DrawTicksY(const Chart& chart, const std::vector<double>& values,
                const std::vector<std::string>& labels, int colour);

// A small ring around a reference point, so that it is easy to find and click.
void MarkReference(PointD pixel, int colour);

// A polyline through pixel positions, drawn three pixels wide.
void DrawCurve(const std::vector<PointD>& pixels, int colour);

// Text whose centre lies at pixel column `x_centre`, top line at pixel row `y`, foreground only.
void TextCentred(int x_centre, int y, std::string_view cp437, int colour);
// Text whose right end lies just left of pixel column `x_right`.
void TextRight(int x_right, int y, std::string_view cp437, int colour);

// A number as a tick label: no trailing zeros, decimal point.
std::string Label(double value);

}  // namespace samples
