// WebP through libwebp (still pictures; of an animation the first frame), with the EXIF
// orientation its container may carry.
#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>
#include <string>

#include "import/orientation.h"
#include "import/readers.h"
#include "import/reduce.h"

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
// libwebp composes frames on a canvas of the full size.
DecodedImage FirstFrame(std::span<const uint8_t> file, int width, int height) {
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxDecodedPixels) {
    throw ImportFailure("the WebP animation has " + std::to_string(width) + "x" +
                        std::to_string(height) + " pixels, more than " +
                        std::to_string(kMaxDecodedPixels / 1'000'000) +
                        " megapixels (the most the import takes of an animation)");
  }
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

// A large still picture comes reduced by libwebp's own scaler, which decodes a lossy picture
// row by row into it. It averages: the darkest-pixel rule of the other readers is not applied.
DecodedImage StillPicture(std::span<const uint8_t> file, int width, int height) {
  const int factor = ReductionFactor(width, height);
  if (factor == 1) {
    int w = 0, h = 0;
    std::unique_ptr<uint8_t, void (*)(void*)> rgba(WebPDecodeRGBA(file.data(), file.size(), &w, &h),
                                                   WebPFree);
    if (!rgba) throw ImportFailure("damaged or truncated WebP image");
    return OnWhitePaper(rgba.get(), w, h);
  }
  WebPDecoderConfig config;
  if (WebPInitDecoderConfig(&config) == 0) throw ImportFailure("unsupported WebP library");
  // The scaler spreads what it is given over the columns asked for: given whole blocks only,
  // each decoded pixel is exactly factor x factor of the image's. The image's last partial
  // block is left out (but for a side narrower than one block).
  const int crop_width = width >= factor ? width / factor * factor : width;
  const int crop_height = height >= factor ? height / factor * factor : height;
  config.options.use_cropping = 1;
  config.options.crop_left = 0;
  config.options.crop_top = 0;
  config.options.crop_width = crop_width;
  config.options.crop_height = crop_height;
  config.options.use_scaling = 1;
  config.options.scaled_width = (crop_width + factor - 1) / factor;
  config.options.scaled_height = (crop_height + factor - 1) / factor;
  config.output.colorspace = MODE_RGBA;
  if (WebPDecode(file.data(), file.size(), &config) != VP8_STATUS_OK) {
    WebPFreeDecBuffer(&config.output);
    throw ImportFailure("damaged or truncated WebP image");
  }
  DecodedImage image =
      OnWhitePaper(config.output.u.RGBA.rgba, config.output.width, config.output.height);
  WebPFreeDecBuffer(&config.output);
  image.factor = factor;
  image.source_width = width;
  image.source_height = height;
  return image;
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
  DecodedImage image = features.has_animation != 0 ? FirstFrame(file, width, height)
                                                   : StillPicture(file, width, height);
  ApplyOrientation(image, OrientationOf(file));
  return image;
}

}  // namespace image_import
