// PCX files made to measure for tests: a header with the fields a test may vary, and the plain
// one-colour picture of the program's own screen format.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {

// The header fields a test may vary; the defaults are the standard 640x480x16 picture.
struct PcxFields {
  uint8_t identification = 10;
  uint8_t version = 5;
  uint8_t encoding = 1;
  uint8_t bits_per_pixel = 1;
  int xmin = 0, ymin = 0, xmax = 639, ymax = 479;
  int hres = 640, vres = 480;
  uint8_t planes = 4;
  int bytes_per_line = 80;
  std::array<uint8_t, 48> palette{};
};

inline void PutWord(std::vector<uint8_t>& bytes, size_t offset, int value) {
  bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// The 128-byte header of `f` followed by `data`.
inline std::vector<uint8_t> MakePcx(const PcxFields& f, const std::vector<uint8_t>& data = {}) {
  std::vector<uint8_t> file(128, 0);
  file[0] = f.identification;
  file[1] = f.version;
  file[2] = f.encoding;
  file[3] = f.bits_per_pixel;
  PutWord(file, 4, f.xmin);
  PutWord(file, 6, f.ymin);
  PutWord(file, 8, f.xmax);
  PutWord(file, 10, f.ymax);
  PutWord(file, 12, f.hres);
  PutWord(file, 14, f.vres);
  std::copy(f.palette.begin(), f.palette.end(), file.begin() + 16);
  file[65] = f.planes;
  PutWord(file, 66, f.bytes_per_line);
  file.resize(128 + data.size());
  std::copy(data.begin(), data.end(), file.begin() + 128);
  return file;
}

// The standard colours of the 16-colour modes, as 8-bit intensities.
inline std::array<uint8_t, 48> EgaPalette() {
  static const uint8_t kEga[16][3] = {
      {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
      {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
      {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};
  std::array<uint8_t, 48> palette{};
  for (size_t i = 0; i < 16; ++i) {
    for (size_t c = 0; c < 3; ++c) palette[3 * i + c] = kEga[i][c];
  }
  return palette;
}

// A picture of four planes of 80 bytes a line in one colour, run-length encoded: each line and
// plane as 63 + 17 bytes. The header is `header` (by default the 640x480x16 picture).
inline std::vector<uint8_t> PlainPcx(int colour, const PcxFields& header = {}) {
  std::vector<uint8_t> data;
  data.reserve(static_cast<size_t>(header.ymax - header.ymin + 1) * 16);
  for (int line = header.ymin; line <= header.ymax; ++line) {
    for (int plane = 0; plane < 4; ++plane) {
      const uint8_t byte = ((colour >> plane) & 1) != 0 ? 0xFF : 0x00;
      for (const uint8_t b : {uint8_t{0xFF}, byte, uint8_t{0xD1}, byte}) data.push_back(b);
    }
  }
  return MakePcx(header, data);
}

// The standard 640x480x16 header with the standard colours.
inline PcxFields EgaFields() {
  PcxFields fields;
  fields.palette = EgaPalette();
  return fields;
}

// `palette` with entry `index` replaced by (red, green, blue).
inline std::array<uint8_t, 48> WithColour(std::array<uint8_t, 48> palette, size_t index, int red,
                                          int green, int blue) {
  palette[3 * index] = static_cast<uint8_t>(red);
  palette[3 * index + 1] = static_cast<uint8_t>(green);
  palette[3 * index + 2] = static_cast<uint8_t>(blue);
  return palette;
}

// A 640x480 picture of `planes` planes (plane p holds bit p of `colour(x, y)`) with `palette`,
// run-length encoded: equal bytes in runs of at most `max_run`, each run as count and byte,
// so a `max_run` of 1 writes every byte as a run of one.
inline std::vector<uint8_t> PatternPcx(const std::function<int(int x, int y)>& colour,
                                       int planes = 4,
                                       const std::array<uint8_t, 48>& palette = EgaPalette(),
                                       size_t max_run = 63) {
  PcxFields fields;
  fields.planes = static_cast<uint8_t>(planes);
  fields.palette = palette;
  std::vector<uint8_t> data;
  for (int y = 0; y < 480; ++y) {
    for (int plane = 0; plane < planes; ++plane) {
      std::vector<uint8_t> line;
      for (int byte = 0; byte < 80; ++byte) {
        int bits = 0;
        for (int bit = 0; bit < 8; ++bit)
          bits = bits << 1 | ((colour(8 * byte + bit, y) >> plane) & 1);
        line.push_back(static_cast<uint8_t>(bits));
      }
      for (size_t at = 0; at < line.size();) {
        size_t run = 1;
        while (at + run < line.size() && run < max_run && line[at + run] == line[at]) ++run;
        data.push_back(static_cast<uint8_t>(0xC0 | run));
        data.push_back(line[at]);
        at += run;
      }
    }
  }
  return MakePcx(fields, data);
}

inline std::string AsString(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace test
