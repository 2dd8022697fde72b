// Arbitrary bytes as a script and as a command line. Seeds are in fuzz/script_corpus/, which the
// front-end tests replay through the same entry.
#include <cstddef>
#include <cstdint>
#include <span>

#include "script_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::RunScriptReaders(std::span<const uint8_t>(data, size));
  return 0;
}
