// One poll of the headless runner's virtual clock, as the program's waiting loops make them by
// the hundred million in a long script: each advances the clock by a millisecond.
#include <benchmark/benchmark.h>

#include "front/headless_host.h"
#include "hw/regs.h"

namespace {

// A machine whose script never runs out during the benchmark.
class PollingMachine {
 public:
  PollingMachine() : host_(LongScript()), pc_(hw::PcConfig{}, &host_), scope_(pc_) {}
  hw::Pc& pc() { return pc_; }

 private:
  static front::Script LongScript() {
    front::Script script;
    script.end_ms = front::kMostScriptMs;
    return script;
  }
  front::HeadlessHost host_;
  hw::Pc pc_;
  hw::MachineScope scope_;
};

void BM_PollMouseState(benchmark::State& state) {
  PollingMachine machine;
  hw::Regs regs;
  for (auto _ : state) {
    regs.ax = 3;
    machine.pc().Int33(regs);
    benchmark::DoNotOptimize(regs.bx);
  }
}
BENCHMARK(BM_PollMouseState);

void BM_PollTimerTicks(benchmark::State& state) {
  PollingMachine machine;
  for (auto _ : state) {
    benchmark::DoNotOptimize(machine.pc().PeekDW(hw::kBiosDataSegment, hw::kBiosTimerTicks));
  }
}
BENCHMARK(BM_PollTimerTicks);

void BM_PollKeyboard(benchmark::State& state) {
  PollingMachine machine;
  for (auto _ : state) benchmark::DoNotOptimize(machine.pc().InKey());
}
BENCHMARK(BM_PollKeyboard);

}  // namespace
