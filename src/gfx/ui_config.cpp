/*
 * Holds the one configuration table, zero at start and after each reset.
 */
#include "gfx/ui_config.h"

#include "gfx/module_state.h"

namespace gfx {

namespace {

UiConfigTable g_ui_config{};

}  // namespace

UiConfigTable& UiConfig() {
  return g_ui_config;
}

void ResetUiConfigState() {
  g_ui_config = {};
}

}  // namespace gfx
