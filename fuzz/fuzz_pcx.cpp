// Arbitrary bytes as a picture file through the header check, the buffered and the palette
// display paths and the window decoder. Findings go to fuzz/regressions/, which the picture
// tests replay through the same entry.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pcx_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::RunPcxReaders(std::span<const uint8_t>(data, size));
  return 0;
}
