// Arbitrary bytes as an image file through the import's readers. Seeds are in
// fuzz/import_corpus/, which the import tests replay through the same entry.
#include <cstddef>
#include <cstdint>
#include <span>

#include "import_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static_cast<void>(fuzzing::RunImportReaders(std::span<const uint8_t>(data, size)));
  return 0;
}
