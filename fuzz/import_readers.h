// One run of the import's readers over arbitrary file bytes: the fuzz target and the replay of
// its seeds share it.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzzing {

// Decodes `file` as an image of any format the import reads (told apart by its first bytes),
// or with the one reader of `format` (the name its files end in: "png", "jpg", "tif", "bmp",
// "gif", "webp", "pdf", "pcx"), lays it out and, for thin pictures of a size not resampled
// before, resamples it. Refusals are the expected answer; pictures are kept to 64 kilopixels
// and PDF pages to 36 dpi so that each run stays fast (the 100-megapixel limit is the tests'
// job). Returns whether the file decoded; a format of no reader ends the process.
bool RunImportReaders(std::span<const uint8_t> file, std::string_view format = {});

}  // namespace fuzzing
