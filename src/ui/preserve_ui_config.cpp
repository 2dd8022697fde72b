// A command's copy of the shared display parameters, kept while its dialog runs.
#include <cstdint>
#include <vector>

#include "gfx/ui_config.h"
#include "ui/geditor.h"
#include "ui/module_state.h"

namespace ui {
namespace {

constexpr int kFirst = 14;
constexpr int kLast = 86;

// Empty unless a save waits for its restore.
std::vector<int16_t> g_saved;

}  // namespace

void ResetPreservedUiConfigState() {
  g_saved.clear();
  g_saved.shrink_to_fit();
}

void PreserveUiConfig(int mode) {
  if (mode == 0) {
    g_saved.assign(gfx::UiConfig().begin() + kFirst, gfx::UiConfig().begin() + kLast + 1);
  } else if (mode == 1 && !g_saved.empty()) {
    for (int i = kFirst; i <= kLast; ++i)
      gfx::UiConfig(i) = g_saved[static_cast<size_t>(i - kFirst)];
    // The copy belongs to one dialog; a restore without a new save changes nothing.
    g_saved.clear();
    g_saved.shrink_to_fit();
  }
}

}  // namespace ui
