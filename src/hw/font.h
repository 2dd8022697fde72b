// The character generator: code page 437 at 8x16, 8x14 and 8x8, one byte per glyph row, most
// significant bit leftmost. The tables are made at build time from free console fonts.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace hw {

inline constexpr int kFontGlyphCount = 256;

extern const std::array<uint8_t, kFontGlyphCount * 16> kFont8x16;
extern const std::array<uint8_t, kFontGlyphCount * 14> kFont8x14;
extern const std::array<uint8_t, kFontGlyphCount * 8> kFont8x8;

// The font of `height` lines (16, 14 or 8; any other height gives the 8x16 font).
inline std::span<const uint8_t> FontOfHeight(int height) {
  switch (height) {
    case 14:
      return kFont8x14;
    case 8:
      return kFont8x8;
    default:
      return kFont8x16;
  }
}

// The rows of one glyph.
inline std::span<const uint8_t> Glyph(int height, uint8_t code) {
  const int h = height == 14 || height == 8 ? height : 16;
  return FontOfHeight(h).subspan(static_cast<size_t>(code) * h, static_cast<size_t>(h));
}

}  // namespace hw
