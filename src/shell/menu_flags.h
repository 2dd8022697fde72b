// Which menu entries can be chosen, decided afresh at the top of every pass of the main loop.
#pragma once
#include <string>

#include "digitise/calibration.h"
#include "ui/pulldnms.h"

namespace shell {

struct MenuConditions {
  std::string picture;  // CurrentPicture
  digitise::CalibrationRecord calibration;
  bool manual_present = false;  // HANDBUCH.EXE in the current directory
};

// Sets the low bytes (0 selectable, 1 disabled) of the eight cells the loop decides; the hot
// letter positions in the high bytes and all other cells stay as they are.
void DecideMenuFlags(const MenuConditions& conditions, ui::MenuFlagsTable& flags);

}  // namespace shell
