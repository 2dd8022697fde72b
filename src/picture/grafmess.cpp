// The picture part of the program (the main loop is shell/grafmess.cpp): the current picture
// and the display path with the picture's own palette and display mode.
#include "picture/grafmess.h"

#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/cp437.h"
#include "hw/pc.h"
#include "picture/module_state.h"
#include "picture/pcx_decoders.h"
#include "picture/pcx_window_view.h"
#include "picture/pcxheadr.h"
#include "picture/program_end.h"
#include "picture/scrtools.h"
#include "status/status.h"
#include "ui/scrtools.h"

namespace picture {
namespace {

// OpenPcx requires a header string of at least this length, although it fills only bytes 0 to 67.
constexpr size_t kHeaderBufferChars = 836;
constexpr int kMode350Lines = 0x10;

// Any failure of OpenPcx ends the program here, so ShowPcxWithPalette needs no error path after
// this call.
[[noreturn]] void EndNotFound() {
  ClosePcx();
  gfx::SetVideoMode(kMode350Lines);
  gfx::Locate(1, 1);
  gfx::Print(hw::Cp437("PCX-Datei nicht gefunden!") + "\r\n");
  MarkEnding();
  std::string key;
  ui::WaitKeyOrClick(key);
  EndProgram();
}

// The running display code follows the picture where the adapter can show it; a picture it
// cannot show ends the program.
void AdaptDisplayCode(int& running, int& code) {
  // Both arguments are changed in the caller: with 8 running, a picture of code 6 leaves both at
  // 8, and code 5 switches the running code to 5. Running codes without a case keep both values.
  switch (running) {
    case 4:
      if (code != 4 && code != 6) break;
      running = code;
      return;
    case 5:
    case 1:
      // Rewriting the picture's code as well steers ShowPcxWithPalette away from the CGA decoder,
      // which tests that code and not the running one.
      if (code == 6) code = 5;
      if (code == 2) break;
      running = code;
      return;
    case 8:
    case 7:
      if (code == 6) code = 8;
      if (code == 2) break;
      running = code;
      return;
    default:
      return;
  }
  // Reached with 4 running and a code other than 4 or 6, or with 1, 5, 7 or 8 running and code 2.
  // OpenPcx left the file open.
  ClosePcx();
  EndProgram();
}

// The mode of a display code; the last screen line it shows.
int SwitchScreen(int running) {
  switch (running) {
    case 4:
      gfx::SetVideoMode(0x04);
      break;
    case 5:
      gfx::SetVideoMode(0x10);
      break;
    case 6:
      gfx::SetVideoMode(0x06);
      break;
    case 8:
      gfx::SetVideoMode(0x12);
      break;
    default:
      break;
  }
  return running == 8 ? 479 : 349;
}

// Low byte first: 50h 00h gives 80. The casts to unsigned keep a byte of 80h or more from being
// sign-extended.
int16_t BytesPerLine(const std::string& header) {
  return static_cast<int16_t>(static_cast<uint8_t>(header[66]) | static_cast<uint8_t>(header[67])
                                                                     << 8);
}

std::optional<PictureFile> g_current_picture_file;
int g_colour_picture = 0;

}  // namespace

std::string& CurrentPicture() {
  return status::Writable().picture;
}

std::optional<PictureFile>& CurrentPictureFile() {
  return g_current_picture_file;
}

// Clearing first means that a name without a file leaves no record, rather than the previous
// picture's.
void RecordCurrentPictureFile(const std::string& name) {
  g_current_picture_file.reset();
  if (auto file = hw::Machine().DosIdentify(name)) g_current_picture_file = {name, *file};
}

int& ColourPicture() {
  return g_colour_picture;
}

void ResetCurrentPictureState() {
  CurrentPicture() = status::kStartPicture;
  g_current_picture_file.reset();
  g_colour_picture = 0;
}

// The count rises only after the display has returned, so a picture that ends the program is not
// counted.
void ShowCurrentPicture() {
  if (ColourPicture() != 0) {
    ShowPcxWithPalette(CurrentPicture());
  } else {
    ShowPcxBuffered(CurrentPicture());
  }
  ++status::Writable().picture_shows;
}

// The order matters: the header must be parsed before the display code can be adapted, and the
// palette follows the mode switch, because setting a BIOS mode loads default colours. The file
// stays open until a decoder closes it.
void ShowPcxWithPalette(const std::string& name) {
  std::string header(kHeaderBufferChars, ' ');
  if (OpenPcx(name, header) == 0) EndNotFound();
  int code = 0;
  ParsePcxHeader(header, code);
  int running = gfx::UiConfig(gfx::kDisplayCode);
  AdaptDisplayCode(running, code);
  gfx::UiConfig(gfx::kDisplayCode) = static_cast<int16_t>(running);
  const int last_screen_line = SwitchScreen(running);
  SetPcxPalette(header, code);
  if (code == 4 || code == 6) {
    DecodePcxCga(0);
  } else if (code == 2) {
    // Code 2 gets this far only when the running code is none of 1, 4, 5, 7 and 8.
    DecodePcxHercules(0);
  } else if (BytesPerLine(header) <= 80) {
    DecodePcxPlanar(0);
  } else {
    ShowPcxWindowView(name, header, last_screen_line);
  }
}

}  // namespace picture
