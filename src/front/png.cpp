/*
 * Converts between frames, which hold one 0xRRGGBB value per pixel, and the packed three-byte rows
 * that libpng's simplified interface takes. WriteScreenshot renders the machine's screen into a
 * fresh frame and passes it to WritePng, whose error text it prints.
 */
#include "front/png.h"

#include <png.h>

#include <cstring>
#include <iostream>
#include <vector>

namespace front {

bool WritePng(const std::filesystem::path& file, const hw::Frame& frame, std::string& error) {
  const size_t pixels = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
  // The loop below reads one entry of rgb per pixel, so the size must match exactly. A negative
  // dimension makes the product above meaningless, but is turned away here too.
  if (frame.width <= 0 || frame.height <= 0 || frame.rgb.size() != pixels) {
    error = "no picture to write to " + file.string();
    return false;
  }
  std::vector<uint8_t> bytes(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) {
    const uint32_t rgb = frame.rgb[i];
    bytes[3 * i] = static_cast<uint8_t>(rgb >> 16);
    bytes[3 * i + 1] = static_cast<uint8_t>(rgb >> 8);
    bytes[3 * i + 2] = static_cast<uint8_t>(rgb);
  }
  png_image image;
  // libpng expects the structure zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  // The first 0 says the samples are already 8-bit, the second that rows follow each other without
  // padding.
  if (!png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr)) {
    error = "cannot write " + file.string() + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool ReadPng(const std::filesystem::path& file, hw::Frame& frame, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    error = "cannot read " + file.string() + ": " + image.message;
    return false;
  }
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    error = "cannot read " + file.string() + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  // The frame is touched only from here on, so a failed read leaves it as it was.
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.rgb.resize(bytes.size() / 3);
  for (size_t i = 0; i < frame.rgb.size(); ++i) {
    frame.rgb[i] = static_cast<uint32_t>(bytes[3 * i]) << 16 |
                   static_cast<uint32_t>(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  }
  return true;
}

bool WriteScreenshot(const hw::Pc& pc, const std::filesystem::path& file) {
  hw::Frame frame;
  pc.Render(frame);
  std::string error;
  if (WritePng(file, frame, error)) return true;
  std::cerr << "grafmess: " << error << "\n";
  return false;
}

}  // namespace front
