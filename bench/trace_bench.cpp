// A trace of some 200 points, the picture's lines found and the curve followed, as one click
// of a person starts it.
#include <benchmark/benchmark.h>

#include "trace/charts.h"
#include "trace/tracer.h"

namespace {

void TraceChart(benchmark::State& state, const charts::Chart& chart) {
  const int x = trace::Round(chart.pick.x), y = trace::Round(chart.pick.y);
  size_t points = 0;
  for (auto _ : state) {
    const std::vector<trace::Point> traced = trace::TraceCurve(chart.picture(), x, y);
    points = traced.size();
    benchmark::DoNotOptimize(traced.data());
  }
  state.counters["points"] = static_cast<double>(points);
}

void BM_TraceLoop(benchmark::State& state) {
  TraceChart(state, charts::IndicatorLoop());
}
BENCHMARK(BM_TraceLoop)->Unit(benchmark::kMillisecond);

void BM_TraceTwoColourChart(benchmark::State& state) {
  TraceChart(state, charts::TwoColourChart());
}
BENCHMARK(BM_TraceTwoColourChart)->Unit(benchmark::kMillisecond);

}  // namespace
