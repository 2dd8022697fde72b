// WebP through libwebp (still pictures; of an animation the first frame), with the EXIF
// orientation its container may carry.
#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>

#include "import/orientation.h"
#include "import/readers.h"

namespace image_import {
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

// The RGBA samples of a whole picture flattened on white.
DecodedImage OnWhitePaper(const uint8_t* rgba, int width, int height) {
  DecodedImage image = WhiteImage(width, height);
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    for (size_t c = 0; c < 3; ++c) image.rgb[i * 3 + c] = OnWhite(rgba[i * 4 + c], rgba[i * 4 + 3]);
  }
  return image;
}

struct AnimDecoderDeleter {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// An animation's first frame as it shows on the canvas (the plain decoder refuses animations).
DecodedImage FirstFrame(std::span<const uint8_t> file) {
  const WebPData data{file.data(), file.size()};
  WebPAnimDecoderOptions options;
  if (WebPAnimDecoderOptionsInit(&options) == 0) throw ImportFailure("unsupported WebP library");
  options.color_mode = MODE_RGBA;
  std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(WebPAnimDecoderNew(&data, &options));
  WebPAnimInfo info{};
  if (!decoder || WebPAnimDecoderGetInfo(decoder.get(), &info) == 0) {
    throw ImportFailure("damaged WebP animation");
  }
  CheckDimensions(info.canvas_width, info.canvas_height);
  uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) == 0) {
    throw ImportFailure("damaged or truncated WebP animation");
  }
  return OnWhitePaper(canvas, static_cast<int>(info.canvas_width),
                      static_cast<int>(info.canvas_height));
}

DecodedImage StillPicture(std::span<const uint8_t> file) {
  int width = 0, height = 0;
  std::unique_ptr<uint8_t, void (*)(void*)> rgba(
      WebPDecodeRGBA(file.data(), file.size(), &width, &height), WebPFree);
  if (!rgba) throw ImportFailure("damaged or truncated WebP image");
  return OnWhitePaper(rgba.get(), width, height);
}

}  // namespace

DecodedImage ReadWebp(std::span<const uint8_t> file) {
  // The picture's or the animation's canvas size, checked before either decoder allocates it.
  int width = 0, height = 0;
  if (WebPGetInfo(file.data(), file.size(), &width, &height) == 0) {
    throw ImportFailure("damaged WebP image");
  }
  CheckDimensions(width, height);
  WebPBitstreamFeatures features{};
  if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK) {
    throw ImportFailure("damaged WebP image");
  }
  DecodedImage image = features.has_animation != 0 ? FirstFrame(file) : StillPicture(file);
  ApplyOrientation(image, OrientationOf(file));
  return image;
}

}  // namespace image_import
