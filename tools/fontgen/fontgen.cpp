// Makes the code page 437 character generator from the Uni2-VGA console fonts (PSF1 with a
// Unicode table) and unifont.hex. Each glyph comes from the Uni2-VGA font of its size; where
// that font lacks it, the 8x16 table's glyph (Uni2-VGA16, else unifont) stands in, for 14 and
// 8 lines with rows dropped evenly.
//
//   fontgen CONSOLE_FONT_FOLDER UNIFONT_HEX OUTPUT_CPP
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hw/cp437.h"

namespace {

using Rows = std::vector<uint8_t>;
using GlyphMap = std::map<char32_t, Rows>;

std::optional<std::vector<uint8_t>> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<uint8_t> data;
  std::array<uint8_t, 65536> chunk{};
  int got;
  while ((got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) {
    data.insert(data.end(), chunk.begin(), chunk.begin() + got);
  }
  const bool ok = got == 0;
  gzclose(file);
  if (!ok) return std::nullopt;
  return data;
}

// PSF1: magic 36h 04h, mode, glyph height; glyphs; then per glyph its code points (16-bit
// little-endian), FFFEh starting sequences (ignored), FFFFh ending the glyph's list.
std::optional<GlyphMap> ReadPsf1(const std::string& path, int height) {
  const auto data = ReadGzip(path);
  if (!data || data->size() < 4 || (*data)[0] != 0x36 || (*data)[1] != 0x04) return std::nullopt;
  const uint8_t mode = (*data)[2];
  const int size = (*data)[3];
  if (size != height || (mode & 0x02) == 0) return std::nullopt;
  const size_t count = (mode & 0x01) ? 512 : 256;
  size_t pos = 4 + count * size;
  if (data->size() < pos) return std::nullopt;
  GlyphMap glyphs;
  for (size_t glyph = 0; glyph < count; ++glyph) {
    const auto* rows = data->data() + 4 + glyph * size;
    bool in_sequence = false;
    while (pos + 1 < data->size()) {
      const auto cp = static_cast<char32_t>((*data)[pos] | (*data)[pos + 1] << 8);
      pos += 2;
      if (cp == 0xFFFF) break;
      if (cp == 0xFFFE) in_sequence = true;
      if (in_sequence) continue;
      glyphs.try_emplace(cp, Rows(rows, rows + size));
    }
  }
  return glyphs;
}

std::optional<GlyphMap> ReadUnifont(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  GlyphMap glyphs;
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || line.size() - colon - 1 != 32) continue;  // 8 wide only
    const auto cp = static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
    Rows rows(16);
    for (int r = 0; r < 16; ++r) {
      rows[r] = static_cast<uint8_t>(std::stoul(line.substr(colon + 1 + 2 * r, 2), nullptr, 16));
    }
    glyphs.emplace(cp, rows);
  }
  return glyphs;
}

// Keeps `height` of the 16 rows, one of each band of 16 / height rows: the row with the most
// pixels, so that thin strokes (the bars of ≡) survive; of equal rows the one at the band's
// middle.
Rows Shrink(const Rows& rows16, int height) {
  Rows out(height);
  for (int i = 0; i < height; ++i) {
    const int first = i * 16 / height, end = (i + 1) * 16 / height;
    int best = std::clamp((2 * i + 1) * 16 / (2 * height), first, end - 1);
    for (int r = first; r < end; ++r) {
      if (std::popcount(rows16[r]) > std::popcount(rows16[best])) best = r;
    }
    out[i] = rows16[best];
  }
  return out;
}

// A font that maps a visible character to an empty glyph lacks it all the same.
bool Usable(const Rows& rows, char32_t cp) {
  if (cp == U' ' || cp == 0x00A0) return true;
  return std::any_of(rows.begin(), rows.end(), [](uint8_t r) { return r != 0; });
}

struct Table {
  int height;
  std::vector<uint8_t> bytes;
  int fallbacks = 0;  // glyphs the Uni2-VGA font of this size lacks
};

// `sixteen` is the finished 8x16 table the smaller sizes fall back on, or null for it.
bool Build(Table& table, const GlyphMap& console, const GlyphMap& unifont, const Table* sixteen) {
  table.bytes.assign(256 * table.height, 0);
  for (int code = 1; code < 256; ++code) {
    const char32_t cp = hw::Cp437ToUnicode(static_cast<unsigned char>(code));
    Rows rows;
    if (auto it = console.find(cp); it != console.end() && Usable(it->second, cp)) {
      rows = it->second;
    } else if (sixteen != nullptr) {
      const auto first = sixteen->bytes.begin() + code * 16;
      rows = Shrink(Rows(first, first + 16), table.height);
      ++table.fallbacks;
    } else if (auto u = unifont.find(cp); u != unifont.end()) {
      rows = u->second;
      ++table.fallbacks;
    } else {
      std::fprintf(stderr, "fontgen: no glyph for U+%04X\n", static_cast<unsigned>(cp));
      return false;
    }
    std::copy(rows.begin(), rows.end(), table.bytes.begin() + code * table.height);
  }
  return true;
}

void Write(std::ostream& out, const Table& table) {
  out << "const std::array<uint8_t, kFontGlyphCount * " << table.height << "> kFont8x"
      << table.height << " = {\n";
  for (int code = 0; code < 256; ++code) {
    out << "    ";
    for (int r = 0; r < table.height; ++r) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X,", table.bytes[code * table.height + r]);
      out << hex << (r + 1 < table.height ? " " : "");
    }
    out << "  // " << code << "\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fontgen CONSOLE_FONT_FOLDER UNIFONT_HEX OUTPUT_CPP\n");
    return 64;
  }
  const std::string folder = argv[1];
  const auto unifont = ReadUnifont(argv[2]);
  if (!unifont) {
    std::fprintf(stderr, "fontgen: cannot read %s\n", argv[2]);
    return 1;
  }
  std::array<Table, 3> tables{{{16, {}}, {14, {}}, {8, {}}}};
  for (Table& table : tables) {
    const std::string path = folder + "/Uni2-VGA" + std::to_string(table.height) + ".psf.gz";
    const auto console = ReadPsf1(path, table.height);
    if (!console) {
      std::fprintf(stderr, "fontgen: cannot read %s as a PSF1 font with a Unicode table\n",
                   path.c_str());
      return 1;
    }
    if (!Build(table, *console, *unifont, table.height == 16 ? nullptr : &tables[0])) return 1;
  }
  std::ostringstream text;
  text << "// Made by fontgen from the Uni2-VGA console fonts and unifont; do not edit.\n"
       << "#include \"hw/font.h\"\n\nnamespace hw {\n\n";
  for (const Table& table : tables) Write(text, table);
  text << "}  // namespace hw\n";
  std::ofstream out(argv[3], std::ios::binary);
  out << text.str();
  if (!out.flush()) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", argv[3]);
    return 1;
  }
  for (const Table& table : tables) {
    std::printf("fontgen: 8x%d, %d glyphs from the fallback\n", table.height, table.fallbacks);
  }
  return 0;
}
