// The PCX header as the program reads it.
#pragma once
#include <cstdint>
#include <string>

namespace picture {

void CheckPcxHeader(const std::string& name, int16_t& valid, int16_t& width, int16_t& height,
                    int32_t& colours);

// The picture acceptance. Accepted: `name` becomes CurrentPicture and ColourPicture follows
// from colours (0 for 2, 1 for 16), the message stays empty. Refused: the message (code page
// 437) and the box width it is shown with (32 or 59); both picture settings stay.
struct Acceptance {
  bool accepted = false;
  std::string message;
  int box_width = 0;
};
Acceptance AcceptPicture(const std::string& name, int16_t valid, int16_t width, int16_t height,
                         int32_t colours);

void ParsePcxHeader(const std::string& header, int& code);
void SetPcxPalette(const std::string& header, int code);

}  // namespace picture
