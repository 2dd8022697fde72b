/*
 * Paints the parts of a chart that lie under its curve, back to front, so whatever is drawn later
 * covers what came before. DrawFrame begins by filling the whole 640x480 screen, so it has to run
 * before the curve and the reference rings are drawn. The other builders only fill in Scale and
 * ChartFrame data for it.
 */
#include "chart_frame.h"

#include <utility>

#include "gfx/gfx.h"
#include "hw/cp437.h"

namespace samples {
namespace {

constexpr int kTitleRow_px = 30;
constexpr int kAxisNameRow_px = 432;

void DrawGrid(const Chart& chart, const Scale& scale, bool abscissa) {
  if (scale.grid < 0) return;
  if (abscissa) {
    DrawGridX(chart, scale.values, scale.grid);
  } else {
    DrawGridY(chart, scale.values, scale.grid);
  }
}

}  // namespace

Scale EvenScale(double step, int count, int grid) {
  Scale scale;
  scale.grid = grid;
  // The end is inclusive: EvenScale(100, 6) gives seven ticks, 0 to 600.
  for (int i = 0; i <= count; ++i) {
    scale.values.push_back(step * i);
    scale.labels.push_back(Label(step * i));
  }
  return scale;
}

void DrawFrame(const Chart& chart, const ChartFrame& frame) {
  gfx::GBox(0, 0, 639, 479, frame.paper);
  for (size_t i = 0; i < frame.x.size(); ++i) {
    DrawGrid(chart, frame.x[i], true);
    // Drawn inside the loop to land between the first abscissa grid and the later ones; with an
    // empty frame.x the ordinate's grid is not drawn at all.
    if (i == 0) DrawGrid(chart, frame.y, false);
  }
  DrawAxes(chart, frame.ink);
  for (const Scale& scale : frame.x) DrawTicksX(chart, scale.values, scale.labels, frame.ink);
  DrawTicksY(chart, frame.y.values, frame.y.labels, frame.ink);
  TextCentred(frame.title_centre, kTitleRow_px, frame.title,
              frame.title_colour < 0 ? frame.ink : frame.title_colour);
  TextRight(frame.x_name_right, kAxisNameRow_px, frame.x_name, frame.ink);
  gfx::GTextOver(frame.y_name_y, frame.y_name_column, frame.y_name, frame.ink);
}

ChartFrame IndicatorFrame(const std::string& title, Scale volume, Scale pressure) {
  return {.x = {std::move(volume)},
          .y = std::move(pressure),
          .title = title,
          .title_centre = 336,
          .x_name = hw::Cp437("V in ccm"),
          .x_name_right = 616,
          .y_name = hw::Cp437("p in bar"),
          .y_name_column = 13};
}

void MarkReferences(const Chart& chart, int colour) {
  MarkReference(chart.Origin(), colour);
  MarkReference(chart.AbscissaPoint(), colour);
  MarkReference(chart.OrdinatePoint(), colour);
}

}  // namespace samples
