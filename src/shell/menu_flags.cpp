/*
 * Turns the picture name, the calibration and the manual's presence into the low bytes of the menu
 * flags, indexed by row, then column.
 */
#include "shell/menu_flags.h"

#include "hw/pc.h"

namespace shell {

namespace {

// Only bit 0 carries the state: 0x0300 becomes 0x0301 when disabled.
void SetLowByte(ui::MenuFlagsTable& flags, int row, int column, bool disabled) {
  int16_t& cell = flags[static_cast<size_t>(row)][static_cast<size_t>(column)];
  cell = static_cast<int16_t>((cell & 0xFF00) | (disabled ? 1 : 0));
}

// Case matters: the start picture "grafmess.pic" does not match.
bool EndsWithPcx(const std::string& name) {
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".PCX") == 0;
}

}  // namespace

void DecideMenuFlags(const MenuConditions& conditions, ui::MenuFlagsTable& flags) {
  const digitise::CalibrationRecord& c = conditions.calibration;
  // Equal edge values mean that no scale has been set.
  const bool uncalibrated = c.LeftValue == c.RightValue;
  const bool not_pcx = !EndsWithPcx(conditions.picture);
  SetLowByte(flags, 1, 0, false);
  SetLowByte(flags, 0, 1, false);
  SetLowByte(flags, 2, 1, !conditions.manual_present);
  SetLowByte(flags, 1, 2, not_pcx);
  SetLowByte(flags, 2, 3, not_pcx);
  SetLowByte(flags, 2, 2, uncalibrated);
  SetLowByte(flags, 3, 2, uncalibrated || c.LogAbscissa == 1 || c.LogOrdinate == 1);
  SetLowByte(flags, 1, 3, true);
}

}  // namespace shell
