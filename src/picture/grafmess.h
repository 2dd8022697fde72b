// The current picture and how it is shown.
#pragma once
#include <optional>
#include <string>

#include "hw/pc.h"

namespace picture {

// The file name of the picture shown (start value "grafmess.pic") and its display path
// (0 buffered, nonzero with its own palette).
std::string& CurrentPicture();
int& ColourPicture();

// The host file the current picture was accepted from, so that a write-back replaces that file
// and no other that took its DOS name since. Holds for `name` only.
struct PictureFile {
  std::string name;
  hw::DosFileId file;
};
std::optional<PictureFile>& CurrentPictureFile();
// Records the file `name` stands for now as the current picture's; none when no file does.
void RecordCurrentPictureFile(const std::string& name);

void ShowCurrentPicture();
void ShowPcxWithPalette(const std::string& name);

}  // namespace picture
