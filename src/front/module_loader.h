// The program's modules: code with libraries of its own that the program loads only when that
// code is asked for, so that other runs never map those libraries.
#pragma once
#include <string>

namespace front {

// Loads the module `file` (beside the program in a build, in lib/grafmess beside bin/ when
// installed) and finds its entry point `entry`; nullptr, with the reason in `error`, when
// either cannot be had. A module stays loaded until the program ends.
void* LoadModuleEntry(const char* file, const char* entry, std::string& error);

// Whether the module `file` is where LoadModuleEntry looks for it.
bool ModuleInstalled(const char* file);

}  // namespace front
