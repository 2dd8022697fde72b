// One run of the import's readers over arbitrary file bytes: the fuzz target and the replay of
// its seeds share it.
#pragma once
#include <cstdint>
#include <span>

namespace fuzzing {

// Decodes `file` as an image of any format the import reads (told apart by its first bytes),
// lays it out and, for thin pictures of a size not resampled before, resamples it. Refusals
// are the expected answer; pictures are kept to 64 kilopixels and PDF pages to 36 dpi so that
// each run stays fast (the 100-megapixel limit is the tests' job). Returns whether the file
// decoded.
bool RunImportReaders(std::span<const uint8_t> file);

}  // namespace fuzzing
