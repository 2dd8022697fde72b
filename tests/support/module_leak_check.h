// Runs of the program that load the import module leave the leak check out. The sanitizer's
// leak scan walks the thread-local storage of modules loaded at run time and can crash there
// (seen on machines with two cores, and while a thread of the window works), failing a run
// that leaked nothing. The import's own code is checked for leaks in the test programs, which
// link it instead of loading it.
#pragma once
#include <cstdlib>
#include <string>

namespace test {

// In a child, before it execs the program.
inline void LeaveOutLeakCheckOfLoadedModules() {
  const char* given = std::getenv("ASAN_OPTIONS");
  std::string options = given != nullptr && *given != '\0' ? std::string(given) + ":" : "";
  options += "detect_leaks=0";
  setenv("ASAN_OPTIONS", options.c_str(), 1);
}

}  // namespace test
