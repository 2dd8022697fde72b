/*
 * Writes an RgbPicture as files in the formats the import reads, mostly through each format's
 * library; the EXIF block, the animated WebP container and the PDF's objects are laid out by hand.
 * The writers take the picture's bytes as red, green, blue, row after row from the top without
 * padding, so width, height and the size of rgb must agree. The PNG writers share one helper and
 * differ in the samples they pass it. The animated WebP is built from a still one written first to
 * the same path. TestPicture and the PDF show the same squares, so results can be compared across
 * formats.
 */
#include "image_files.h"

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <gif_lib.h>
#include <png.h>
#include <stb_image_write.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "support/temp_folder.h"

namespace import_test {

// Nothing is clipped: the rectangle must lie inside the picture, as an x1 beyond the width would
// run on into the next row. With x1 <= x0 or y1 <= y0 nothing is painted.
void RgbPicture::Fill(int x0, int y0, int x1, int y1, uint32_t colour) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // The widening to size_t comes before the multiplication, so a large picture does not
      // overflow int. In a picture 100 wide, (5, 2) starts at byte (2 * 100 + 5) * 3 = 615.
      uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(colour >> 16);
      p[1] = static_cast<uint8_t>(colour >> 8);
      p[2] = static_cast<uint8_t>(colour);
    }
  }
}

// Gives back the 0xRRGGBB form Fill takes, so the two can be compared directly; the coordinates
// must lie inside the picture.
uint32_t RgbPicture::At(int x, int y) const {
  const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

RgbPicture TestPicture(int width, int height) {
  RgbPicture picture{width, height,
                     std::vector<uint8_t>(static_cast<size_t>(width) * height * 3, 255)};
  // At 320 by 240 the black square covers x 53 to 159 and the red one x 160 to 265, both over y 80
  // to 159. They share the edge at width / 2, so no white shows between them.
  picture.Fill(width / 6, height / 3, width / 2, 2 * height / 3, 0x000000);
  picture.Fill(width / 2, height / 3, 5 * width / 6, 2 * height / 3, 0xD02020);
  return picture;
}

namespace {

// libpng's simplified writer, for the picture's size in any of its sample formats.
void WritePngSamples(const std::filesystem::path& path, const RgbPicture& picture,
                     png_uint_32 format, const void* samples) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = format;
  // A row stride of 0 tells libpng that the rows are packed without gaps, and the 0 before the
  // samples keeps 16-bit data from being cut down to 8. The null colour map fits the direct-colour
  // formats used here.
  if (png_image_write_to_file(&image, path.c_str(), 0, samples, 0, nullptr) == 0) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

void WritePngFile(const std::filesystem::path& path, const RgbPicture& picture) {
  WritePngSamples(path, picture, PNG_FORMAT_RGB, picture.rgb.data());
}

void WritePng16File(const std::filesystem::path& path, const RgbPicture& picture) {
  std::vector<uint16_t> samples(picture.rgb.begin(), picture.rgb.end());
  // Multiplying by 257 repeats the byte, 0xD0 to 0xD0D0, so 0 stays 0 and 255 becomes exactly
  // 65535; a shift by 8 would stop at 65280.
  for (uint16_t& v : samples) v = static_cast<uint16_t>(v * 257);
  WritePngSamples(path, picture, PNG_FORMAT_LINEAR_RGB, samples.data());
}

void WritePngWithAlpha(const std::filesystem::path& path, const RgbPicture& picture,
                       const std::vector<uint8_t>& alpha) {
  std::vector<uint8_t> rgba;
  // The loop runs over alpha, so it must hold one value per pixel: a longer one would read past
  // the colours, a shorter one leave libpng too few samples.
  for (size_t i = 0; i < alpha.size(); ++i) {
    rgba.insert(rgba.end(),
                {picture.rgb[3 * i], picture.rgb[3 * i + 1], picture.rgb[3 * i + 2], alpha[i]});
  }
  WritePngSamples(path, picture, PNG_FORMAT_RGBA, rgba.data());
}

// The APP1 payload of an EXIF block with only the orientation tag (little-endian TIFF).
std::vector<uint8_t> ExifOrientationBlock(int orientation) {
  // Offsets in the TIFF part count from the "II", after the six bytes of "Exif" and its two nulls.
  // The entry is tag 0x0112, low byte first, type 3 (a 16-bit number), count 1, with the value at
  // the front of its four-byte field.
  return {'E',  'x',  'i', 'f', 0, 0, 'I', 'I', 42,
          0,    8,    0,   0,   0,  // header, IFD0 at 8
          1,    0,                  // one entry
          0x12, 0x01, 3,   0,   1, 0, 0,   0,   static_cast<uint8_t>(orientation),
          0,    0,    0,   0,   0, 0, 0};  // no next IFD
}

// One row as CMYK, stored inverted as the Adobe marker libjpeg writes for CMYK says: 255 is
// no ink.
void InksOf(const uint8_t* rgb, int width, std::vector<uint8_t>& line) {
  for (int x = 0; x < width; ++x, rgb += 3) {
    const int brightest = std::max({rgb[0], rgb[1], rgb[2]});
    for (int c = 0; c < 3; ++c) {
      // Colours are scaled by the brightest channel, which itself goes in as the black plate.
      // 0xD02020 gives 255, 39, 39 and 208, and 39 * 208 / 255 is about 32 again. Pure black would
      // divide by zero, so it is stored as 0 throughout, full ink.
      line[x * 4 + c] = static_cast<uint8_t>(brightest == 0 ? 0 : rgb[c] * 255 / brightest);
    }
    line[x * 4 + 3] = static_cast<uint8_t>(brightest);
  }
}

void WriteJpegFile(const std::filesystem::path& path, const RgbPicture& picture, int quality,
                   int exif_orientation, JpegForm form) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + path.string());
  const bool cmyk = form == JpegForm::kCmyk;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The standard handler prints a message and ends the process on a fatal error, which is why the
  // calls below have no checks. It has to be set before jpeg_create_compress, which may already
  // report through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = cmyk ? 4 : 3;
  info.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  // Takes the file's colour space from in_color_space, so that must be set first; quality and the
  // progressive scans change these defaults and must follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (form == JpegForm::kProgressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  if (exif_orientation != 0) {
    const std::vector<uint8_t> exif = ExifOrientationBlock(exif_orientation);
    // Markers have their place between jpeg_start_compress and the first scanline. JPEG_APP0 + 1
    // is APP1, where EXIF readers look.
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  }
  std::vector<uint8_t> inks(static_cast<size_t>(picture.width) * 4);
  // jpeg_write_scanlines moves next_scanline on, so the loop has no counter of its own.
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPROW>(
        &picture.rgb[static_cast<size_t>(info.next_scanline) * picture.width * 3]);
    // For CMYK the row pointer is turned to the converted line, four bytes a pixel to match
    // input_components; the one buffer serves all rows.
    if (cmyk) InksOf(row, picture.width, inks), row = inks.data();
    jpeg_write_scanlines(&info, &row, 1);
  }
  // Finishing flushes the last data through the FILE, so it must come before fclose; the library
  // does not close the file itself.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(out);
}

void WriteTiffFile(const std::filesystem::path& path, const RgbPicture& picture, int orientation) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr) throw std::runtime_error("cannot write " + path.string());
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
  // Only the tag changes; the rows are stored as they stand in the picture, so a reader that heeds
  // the tag shows them turned or mirrored.
  if (orientation != 0) TIFFSetField(tiff, TIFFTAG_ORIENTATION, orientation);
  for (int y = 0; y < picture.height; ++y) {
    auto* row = const_cast<uint8_t*>(&picture.rgb[static_cast<size_t>(y) * picture.width * 3]);
    // LZW strips cannot be written in random order, so the rows go from top to bottom.
    TIFFWriteScanline(tiff, row, static_cast<uint32_t>(y), 0);
  }
  TIFFClose(tiff);
}

void WriteBmpFile(const std::filesystem::path& path, const RgbPicture& picture) {
  if (stbi_write_bmp(path.c_str(), picture.width, picture.height, 3, picture.rgb.data()) == 0) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

void WriteGifFile(const std::filesystem::path& path, const RgbPicture& picture) {
  // The picture's few colours make the colour table directly.
  std::map<uint32_t, uint8_t> index;
  std::vector<GifPixelType> pixels(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t c = picture.At(x, y);
      // A new colour gets the count so far as its number, a known one keeps its own: in
      // TestPicture white becomes 0, black 1 and red 2. The picture may hold at most 256 colours,
      // as the number is one byte.
      const auto [it, added] = index.emplace(c, static_cast<uint8_t>(index.size()));
      pixels[static_cast<size_t>(y) * picture.width + x] = it->second;
    }
  }
  // giflib wants a table whose size is a power of two; the entries not used stay black.
  std::vector<GifColorType> colours(256);
  for (const auto& [c, i] : index)
    colours[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                  static_cast<GifByteType>(c)};
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) throw std::runtime_error("cannot write " + path.string());
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map);
  // The null map makes the image use the screen's colour table set just above.
  EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr);
  for (int y = 0; y < picture.height; ++y) {
    EGifPutLine(gif, &pixels[static_cast<size_t>(y) * picture.width], picture.width);
  }
  EGifCloseFile(gif, &error);
  // giflib keeps its own copy of the table, so this one remains the caller's to free.
  GifFreeMapObject(map);
}

void WriteWebpFile(const std::filesystem::path& path, const RgbPicture& picture) {
  uint8_t* out = nullptr;
  const size_t size = WebPEncodeLosslessRGB(picture.rgb.data(), picture.width, picture.height,
                                            picture.width * 3, &out);
  if (size == 0) throw std::runtime_error("cannot encode " + path.string());
  test::WriteBytes(path, std::vector<uint8_t>(out, out + size));
  // The buffer was allocated by libwebp and goes back through its own function, after the bytes
  // have been copied out.
  WebPFree(out);
}

void WriteAnimatedWebpFile(const std::filesystem::path& path, const RgbPicture& picture) {
  WriteWebpFile(path, picture);
  const std::vector<uint8_t> still = test::ReadBytes(path);
  // A RIFF chunk: four letters, the data's length in four bytes, low byte first, then the data.
  // Odd data gets a padding byte that the length does not count, so that the next chunk starts at
  // an even offset.
  const auto chunk = [](const char* fourcc, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(fourcc, fourcc + 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(data.size() >> (8 * i)));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) out.push_back(0);
    return out;
  };
  const auto u24 = [](std::vector<uint8_t>& out, int v) {
    for (int i = 0; i < 3; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  std::vector<uint8_t> canvas = {0x02, 0, 0, 0};  // the animation flag
  // WebP stores these sizes less one, in three bytes: a width of 300 goes in as 299, the bytes
  // 0x2B, 0x01, 0x00.
  u24(canvas, picture.width - 1), u24(canvas, picture.height - 1);
  // The first frame at the canvas's top-left, 100 ms, holding the still picture's bitstream.
  std::vector<uint8_t> frame;
  u24(frame, 0), u24(frame, 0), u24(frame, picture.width - 1), u24(frame, picture.height - 1);
  u24(frame, 100), frame.push_back(0);
  // Skips the still file's "RIFF", length and "WEBP", 12 bytes in all, and keeps its image chunk
  // complete with its own header.
  frame.insert(frame.end(), still.begin() + 12, still.end());
  std::vector<uint8_t> body = {'W', 'E', 'B', 'P'};
  for (const auto& part :
       {chunk("VP8X", canvas), chunk("ANIM", {255, 255, 255, 255, 0, 0}), chunk("ANMF", frame)}) {
    body.insert(body.end(), part.begin(), part.end());
  }
  // The file itself is one more chunk, whose length covers "WEBP" and the parts; it replaces the
  // still file.
  test::WriteBytes(path, chunk("RIFF", body));
}

void WritePdfFile(const std::filesystem::path& path, int width_pt, int height_pt) {
  // The squares of TestPicture, in PDF's coordinates (origin at the bottom left).
  const int w = width_pt, h = height_pt;
  // At 320 by 240 the rectangles are 53 80 107 80 and 160 80 106 80, given as corner and size,
  // matching TestPicture's edges. The middle third lies equally far from top and bottom, so the
  // upturned y axis needs no correction. 0.816 and 0.125 are 0xD0 and 0x20 divided by 255.
  const std::string content = "0 0 0 rg " + std::to_string(w / 6) + " " + std::to_string(h / 3) +
                              " " + std::to_string(w / 2 - w / 6) + " " + std::to_string(h / 3) +
                              " re f 0.816 0.125 0.125 rg " + std::to_string(w / 2) + " " +
                              std::to_string(h / 3) + " " + std::to_string(w / 3) + " " +
                              std::to_string(h / 3) + " re f\n";
  // The order is fixed by the references: "2 0 R", "3 0 R" and "4 0 R" name the second, third and
  // fourth entries. /Length counts the content alone, without the stream keywords around it.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(w) + " " + std::to_string(h) +
          "] /Contents 4 0 R /Resources << >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream"};
  WritePdfObjects(path, objects);
}

}  // namespace import_test
