// The shared configuration table every module reads: display code, cell height, save
// paragraph, mouse status and the colour words.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace gfx {

inline constexpr int kUiConfigSize = 88;
using UiConfigTable = std::array<int16_t, kUiConfigSize>;

// The one table of the program (all 0 until start-up fills it).
UiConfigTable& UiConfig();
inline int16_t& UiConfig(int index) {
  return UiConfig()[static_cast<std::size_t>(index)];
}

// Named entries.
inline constexpr int kDisplayCode = 31;
inline constexpr int kShadowColour = 57;
inline constexpr int kCellHeight = 71;
inline constexpr int kSaveParagraph = 72;
inline constexpr int kMouseStatus = 73;
inline constexpr int kTitleColours = 74;
inline constexpr int kPanelColours = 75;
inline constexpr int kTextColours = 76;
inline constexpr int kDisabledColours = 77;
inline constexpr int kHighlightColours = 78;

// The colour words hold two colour numbers in one 16-bit value.
constexpr int HighByte(int word) {
  return (word >> 8) & 0xFF;
}
constexpr int LowByte(int word) {
  return word & 0xFF;
}

}  // namespace gfx
