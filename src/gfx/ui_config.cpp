#include "gfx/ui_config.h"

namespace gfx {

UiConfigTable& UiConfig() {
  static UiConfigTable table{};
  return table;
}

}  // namespace gfx
