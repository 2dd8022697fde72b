// GIF through giflib: the first picture of the file on its logical screen, transparent pixels
// white. Frames are read line by line after their size is checked, never slurped whole, into
// the reduced picture.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "import/read_image.h"
#include "import/readers.h"
#include "import/reduce.h"

namespace image_import {
namespace {

constexpr int kTransparentFlag = 0x01;

// `next` never passes the end of `bytes`, so the subtraction in ReadProc cannot wrap below zero.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  size_t next = 0;
};

// giflib's read callback. Near the end it hands over fewer bytes than asked, down to 0, and giflib
// reports the short count as a read error, which reaches the callers as GIF_ERROR.
int ReadProc(GifFileType* gif, GifByteType* out, int count) {
  auto* f = static_cast<MemoryFile*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(count < 0 ? 0 : count), f->bytes.size() - f->next);
  std::memcpy(out, f->bytes.data() + f->next, n);
  f->next += n;
  // The bytes are already copied to giflib, which reads only forwards, so nothing before `next` is
  // needed again.
  PassedBefore(f->bytes, f->next);
  return static_cast<int>(n);
}

// Lets the unique_ptr in ReadGif close the decoder on each way out, a thrown ImportFailure
// included; an error from closing is dropped.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

[[noreturn]] void Fail(const GifFileType* gif) {
  throw ImportFailure(std::string("damaged or truncated GIF image (") + GifErrorString(gif->Error) +
                      ")");
}

// The transparent colour a graphic control extension names, or -1.
int TransparentIndex(GifFileType* gif, int code, GifByteType* block) {
  int transparent = -1;
  // block[0] is the length of the data after it: at least 4 means that block[1], the flags, and
  // block[4], the colour index, are there.
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 &&
      (block[1] & kTransparentFlag) != 0) {
    transparent = block[4];
  }
  // Runs to the end of the extension whatever its code, since the next record starts only after
  // its last block. Each step replaces `block`, so the index is taken first.
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) Fail(gif);
  }
  return transparent;
}

// The row of the frame that the n-th line of the file fills (interlaced: four passes).
int RowOf(int n, int height, bool interlaced) {
  if (!interlaced) return n;
  constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int count = (height - kStart[pass] + kStep[pass] - 1) / kStep[pass];
    if (n < count) return kStart[pass] + n * kStep[pass];
    n -= count;
  }
  return -1;
}

// The frame on its logical screen, white around it, into the reduced picture.
DecodedImage DrawFrame(GifFileType* gif, int transparent) {
  const GifImageDesc& desc = gif->Image;
  CheckDimensions(desc.Width, desc.Height);
  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  if (map == nullptr) throw ImportFailure("damaged GIF image (no colour table)");
  const int64_t width = gif->SWidth, height = gif->SHeight;
  // An interlaced frame's rows come in four passes over it.
  const bool interlaced = desc.Interlace;
  int factor = ReductionFactor(width, height);
  if (interlaced && factor > 1) factor = ReductionFactor(width, height, AnyOrderPixelLimit());
  Reducer reducer(width, height, factor, interlaced);
  std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
  // Both ends are clipped to the screen so that each of its rows is added exactly once. With
  // height 100, Top 90 and a frame of 20 lines, rows 0 to 89 are white, 90 to 99 come from the
  // frame and none follow.
  const int64_t top = std::min<int64_t>(desc.Top, height);
  const int64_t bottom = std::min<int64_t>(int64_t{desc.Top} + desc.Height, height);
  for (int64_t y = 0; y < top; ++y) reducer.AddWhiteRow(y);
  if (interlaced) {
    for (int64_t y = bottom; y < height; ++y) reducer.AddWhiteRow(y);
  }
  for (int n = 0; n < desc.Height; ++n) {
    // Lines that fall below the screen are decoded too, because the compressed data can only be
    // read in sequence.
    if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) Fail(gif);
    const int64_t y = desc.Top + RowOf(n, desc.Height, desc.Interlace);
    if (y < 0 || y >= height) continue;
    std::fill(rgb.begin(), rgb.end(), uint8_t{255});
    for (int x = 0; x < desc.Width; ++x) {
      const int index = line[static_cast<size_t>(x)];
      const int64_t column = desc.Left + x;
      // Skipped pixels keep the white filled in above. A `transparent` of -1 matches no index.
      if (index == transparent || index >= map->ColorCount || column >= width) continue;
      const GifColorType& c = map->Colors[index];
      uint8_t* out = rgb.data() + column * 3;
      out[0] = c.Red;
      out[1] = c.Green;
      out[2] = c.Blue;
    }
    reducer.AddRow(y, rgb.data());
  }
  // Without interlacing the rows go in from top to bottom, so the white ones below wait for the
  // frame.
  if (!interlaced) {
    for (int64_t y = bottom; y < height; ++y) reducer.AddWhiteRow(y);
  }
  return reducer.Finish();
}

}  // namespace

DecodedImage ReadGif(std::span<const uint8_t> file) {
  MemoryFile memory{file};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&memory, ReadProc, &error));
  if (!gif) throw ImportFailure(std::string("damaged GIF image (") + GifErrorString(error) + ")");
  CheckDimensions(gif->SWidth, gif->SHeight);
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) Fail(gif.get());
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) Fail(gif.get());
      // Called for each extension, as it also reads past it; only a graphic control extension
      // changes `transparent`, and a later one without the flag sets it back to -1.
      const int index = TransparentIndex(gif.get(), code, block);
      if (code == GRAPHICS_EXT_FUNC_CODE) transparent = index;
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) == GIF_ERROR) Fail(gif.get());
      return DrawFrame(gif.get(), transparent);
    } else if (type == TERMINATE_RECORD_TYPE) {
      throw ImportFailure("the GIF file holds no picture");
    }
  }
}

}  // namespace image_import
