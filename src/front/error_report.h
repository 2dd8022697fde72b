// The report with which a run-time error ends the program.
#pragma once
#include <string>

#include "hw/pc.h"

namespace front {

// The German name of a run-time error code (UTF-8), "Fehler N" for codes without one.
std::string RuntimeErrorName(int code);

// Switches the screen to text mode, prints the report there and to standard error.
// Returns the exit status of such an end.
int ReportRuntimeFault(hw::Pc& pc, int code);

}  // namespace front
