// One run of the program with the options of the command line: the machine, the host (window
// or headless), the program, and its ending.
#pragma once
#include "front/command_line.h"

namespace front {

// Returns the exit status.
int Run(const Options& options);

// The whole command line: parses it, answers --help and --version, and runs.
int Main(int argc, char** argv);

}  // namespace front
