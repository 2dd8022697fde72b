/*
 * Reads the chosen file's header, lets AcceptPicture judge the values, and shows its message when
 * the file is refused.
 */
#include "shell/open_picture.h"

#include <cstdint>

#include "gfx/screen.h"
#include "picture/pcxheadr.h"
#include "ui/msgbox.h"
#include "ui/scrtools.h"

namespace shell {

namespace {

constexpr int kMessageRow = 15;
constexpr int kMessageColumn = 15;

}  // namespace

void OpenPicture(const std::string& name) {
  if (name == "NO") return;
  int16_t valid = 0, width = 0, height = 0;
  int32_t colours = 0;
  picture::CheckPcxHeader(name, valid, width, height, colours);
  const picture::Acceptance acceptance =
      picture::AcceptPicture(name, valid, width, height, colours);
  // Nothing is drawn here; the next MainLoopPass shows the new picture.
  if (acceptance.accepted) return;
  // MSGBOX receives no position, so the cursor is set first.
  gfx::Locate(kMessageRow, kMessageColumn);
  ui::MSGBOX(acceptance.message, acceptance.box_width);
  ui::WaitForEnter();
  ui::MSGBOX("", 1);
}

}  // namespace shell
