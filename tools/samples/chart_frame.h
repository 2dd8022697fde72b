// Everything of a sample chart but its curve: the paper, the grid, the axes with their ticks
// and labels, the title and the axis names, drawn the same way for every chart.
#pragma once
#include <string>
#include <vector>

#include "chart.h"
#include "samples.h"

namespace samples {

// Where the ticks of one scale stand, their labels (none: ticks without labels), and the
// colour of its grid lines (no grid when negative).
struct Scale {
  std::vector<double> values{};
  std::vector<std::string> labels{};
  int grid = -1;
};

// Ticks at 0, step, 2 step ... count times step, each labelled with its value.
Scale EvenScale(double step, int count, int grid = -1);

struct ChartFrame {
  int paper = kPaper;
  int ink = kInk;
  // The abscissa's scales in drawing order: the ordinate's grid lies over the first one's grid
  // and below the others'.
  std::vector<Scale> x;
  Scale y;
  std::string title;  // code page 437, centred on title_centre
  int title_centre = 320;
  int title_colour = -1;  // negative: the ink
  std::string x_name;     // ends left of pixel column x_name_right, below the abscissa
  int x_name_right = 632;
  std::string y_name;  // foreground only, at pixel row y_name_y from text column y_name_column
  int y_name_y = 46;
  int y_name_column = 11;
};

void DrawFrame(const Chart& chart, const ChartFrame& frame);

// The frame of an indicator diagram: pressure in bar over volume in ccm.
ChartFrame IndicatorFrame(const std::string& title, Scale volume, Scale pressure);

// A ring round each of the three reference points.
void MarkReferences(const Chart& chart, int colour);

}  // namespace samples
