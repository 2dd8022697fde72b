// WebP through libwebp (still pictures; of an animation the first frame), with the EXIF
// orientation its container may carry.
#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>

#include "import/orientation.h"
#include "import/readers.h"

namespace import {
namespace {

int OrientationOf(std::span<const uint8_t> file) {
  const WebPData data{file.data(), file.size()};
  WebPDemuxer* demux = WebPDemux(&data);
  if (demux == nullptr) return 1;
  int orientation = 1;
  WebPChunkIterator chunk;
  if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk) != 0) {
    orientation = ExifOrientation(std::span<const uint8_t>(chunk.chunk.bytes, chunk.chunk.size));
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  WebPDemuxDelete(demux);
  return orientation;
}

}  // namespace

DecodedImage ReadWebp(std::span<const uint8_t> file) {
  int width = 0, height = 0;
  if (WebPGetInfo(file.data(), file.size(), &width, &height) == 0) {
    throw ImportFailure("damaged WebP image");
  }
  CheckDimensions(width, height);
  std::unique_ptr<uint8_t, void (*)(void*)> rgba(
      WebPDecodeRGBA(file.data(), file.size(), &width, &height), WebPFree);
  if (!rgba) throw ImportFailure("damaged or truncated WebP image");
  DecodedImage image = WhiteImage(width, height);
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    for (size_t c = 0; c < 3; ++c) {
      image.rgb[i * 3 + c] = OnWhite(rgba.get()[i * 4 + c], rgba.get()[i * 4 + 3]);
    }
  }
  ApplyOrientation(image, OrientationOf(file));
  return image;
}

}  // namespace import
