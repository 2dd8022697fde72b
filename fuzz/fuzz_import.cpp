// Arbitrary bytes as an image file through the import's readers: every reader, told apart by
// the file's first bytes, or (built with GRAFMESS_FUZZ_FORMAT) the one reader of a format. Seeds
// are in fuzz/import_corpus/, which the import tests replay through the same entry.
#include <cstddef>
#include <cstdint>
#include <span>

#include "import_readers.h"

#ifndef GRAFMESS_FUZZ_FORMAT
#define GRAFMESS_FUZZ_FORMAT ""
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static_cast<void>(
      fuzzing::RunImportReaders(std::span<const uint8_t>(data, size), GRAFMESS_FUZZ_FORMAT));
  return 0;
}
