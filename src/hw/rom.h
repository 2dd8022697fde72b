// Where the BIOS keeps its character tables in the video ROM at C000h.
#pragma once
#include <cstdint>

namespace hw {

inline constexpr uint16_t kRomSegment = 0xC000;
inline constexpr uint16_t kRomFont16Offset = 0x1000;
inline constexpr uint16_t kRomFont14Offset = 0x2000;
inline constexpr uint16_t kRomFont8Offset = 0x3000;
inline constexpr uint32_t kRomFont16 = kRomSegment * 16u + kRomFont16Offset;
inline constexpr uint32_t kRomFont14 = kRomSegment * 16u + kRomFont14Offset;
inline constexpr uint32_t kRomFont8 = kRomSegment * 16u + kRomFont8Offset;

}  // namespace hw
