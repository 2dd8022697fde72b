// One run of the script reader and the command-line reader over arbitrary bytes: the fuzz
// target and the replay of its seeds share it.
#pragma once
#include <cstdint>
#include <span>

namespace fuzzing {

// Reads `bytes` as a script, and as a command line whose arguments are separated by NUL bytes.
void RunScriptReaders(std::span<const uint8_t> bytes);

}  // namespace fuzzing
