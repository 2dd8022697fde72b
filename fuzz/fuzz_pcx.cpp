// Arbitrary bytes as a picture file through the header check, the buffered and the palette
// display paths and the window decoder. Findings go to fuzz/regressions/, which the picture
// tests replay through the same entry.
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/pcx_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  picture::RunPcxReaders(std::span<const uint8_t>(data, size));
  return 0;
}
