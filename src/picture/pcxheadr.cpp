// PCXHEADR: the header check, the picture acceptance, and the display code and palette a
// header asks for.
#include "picture/pcxheadr.h"

#include <array>

#include "gfx/palette.h"
#include "hw/cp437.h"
#include "hw/pc.h"
#include "picture/grafmess.h"

namespace picture {
namespace {

constexpr size_t kHeaderBytes = 128;
constexpr int kIdentification = 10;

int16_t SignedAt(const uint8_t* bytes, size_t offset) {
  return static_cast<int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The header buffer holds header offset n at string position n + 1.
uint8_t HeaderByte(const std::string& header, size_t offset) {
  return offset < header.size() ? static_cast<uint8_t>(header[offset]) : 0;
}
int16_t HeaderWord(const std::string& header, size_t offset) {
  return static_cast<int16_t>(HeaderByte(header, offset) | HeaderByte(header, offset + 1) << 8);
}

// Reads the whole header; false when the name is no readable file of at least 128 bytes.
bool ReadHeader(const std::string& name, std::array<uint8_t, kHeaderBytes>& header) {
  hw::Pc& pc = hw::Machine();
  int handle = -1;
  if (pc.DosOpen(name, hw::DosAccess::kRead, handle) != hw::DosError::kNone) return false;
  size_t count = 0;
  const hw::DosError error = pc.DosRead(handle, header, count);
  pc.DosClose(handle);
  return error == hw::DosError::kNone && count == kHeaderBytes;
}

// 2 to the power of planes x bits; a product of 31 or more (or below 0) has no 32-bit count
// and reads as 0, which no acceptance lets through.
int32_t ColourCount(uint8_t planes, uint8_t bits_per_pixel) {
  const int16_t product = static_cast<int16_t>(planes * bits_per_pixel);
  if (product < 0 || product >= 31) return 0;
  return int32_t{1} << product;
}

// The number text of an integer: a sign position, then the digits.
std::string IntegerText(int64_t value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits;
}

}  // namespace

void CheckPcxHeader(const std::string& name, int16_t& valid, int16_t& width, int16_t& height,
                    int32_t& colours) {
  std::array<uint8_t, kHeaderBytes> header{};
  if (!ReadHeader(name, header) || header[0] != kIdentification) {
    valid = 0;
    return;
  }
  valid = kIdentification;
  width = static_cast<int16_t>(SignedAt(header.data(), 8) - SignedAt(header.data(), 4) + 1);
  height = static_cast<int16_t>(SignedAt(header.data(), 10) - SignedAt(header.data(), 6) + 1);
  colours = ColourCount(header[65], header[3]);
}

Acceptance AcceptPicture(const std::string& name, int16_t valid, int16_t width, int16_t height,
                         int32_t colours) {
  Acceptance result;
  if (valid == 0) {
    result.message = hw::Cp437(
        "Laut File-Identifizierungsnummer handelt es sich hierbei nicht um ein PCX-File!");
    result.box_width = 32;
    return result;
  }
  if (width != 640 || height != 480 || (colours != 16 && colours != 2)) {
    result.message =
        hw::Cp437(
            "Das PCX-File entspricht nicht der geforderten Auflösung von 640x480x16 bzw. "
            "640x480x2. Das File ") +
        name + hw::Cp437(" hat wahrscheinlich eine Auflösung von:") + IntegerText(width) + " x" +
        IntegerText(height) + " x" + IntegerText(colours) + " .";
    result.box_width = 59;
    return result;
  }
  result.accepted = true;
  CurrentPicture() = name;
  RecordCurrentPictureFile(name);
  ColourPicture() = colours == 2 ? 0 : 1;
  return result;
}

void ParsePcxHeader(const std::string& header, int& code) {
  const int bits = HeaderByte(header, 3);
  const int planes = HeaderByte(header, 65);
  const int w = static_cast<int16_t>(HeaderWord(header, 8) - HeaderWord(header, 4) + 1);
  const int h = static_cast<int16_t>(HeaderWord(header, 10) - HeaderWord(header, 6) + 1);
  const int hres = HeaderWord(header, 12);
  const int vres = HeaderWord(header, 14);
  if (w == 320 || hres == 320) {
    code = bits == 8 ? 9 : 4;
  } else if (hres == 720 || w == 720) {
    code = 2;
  } else if (hres == 640 || w == 640) {
    if (vres == 200 || h == 200) {
      code = 6;
    } else if (vres == 350 || h <= 350) {
      code = 5;
    } else if (vres == 480 || h <= 480) {
      code = 8;
    }
  }
  if (code == 0) {
    code = planes > 1 ? 8 : 6;
    if (bits == 2) code = 4;
    if (bits == 8) code = 9;
  }
}

void SetPcxPalette(const std::string& header, int code) {
  const int version = HeaderByte(header, 1);
  if (version != 2 && version != 5) return;
  for (int i = 0; i < 16; ++i) {
    const size_t entry = 16 + 3 * static_cast<size_t>(i);
    const int red = HeaderByte(header, entry);
    const int green = HeaderByte(header, entry + 1);
    const int blue = HeaderByte(header, entry + 2);
    if (code == 8) {
      gfx::SetPaletteRegister(i, i);
    } else if (code == 5) {
      // The high bit of each two-bit component is the primary colour bit, the low bit the
      // secondary one.
      const int r = red / 64, g = green / 64, b = blue / 64;
      const int value =
          (r & 1) << 5 | (r & 2) << 1 | (g & 1) << 4 | (g & 2) | (b & 1) << 3 | (b & 2) >> 1;
      gfx::SetPaletteRegister(i, value);
    }
  }
  if (code != 8) return;
  for (int i = 0; i < 16; ++i) {
    const size_t entry = 16 + 3 * static_cast<size_t>(i);
    gfx::SetDacColour(i, HeaderByte(header, entry) / 4, HeaderByte(header, entry + 1) / 4,
                      HeaderByte(header, entry + 2) / 4);
  }
}

}  // namespace picture
