// What the main loop does with the name the picture chooser returns.
#pragma once
#include <string>

namespace shell {

// "NO" (nothing to choose) does nothing; otherwise the file's header is checked: an accepted
// file becomes the current picture, a refused one is explained in a message box that stays
// until Enter and leaves the current picture as it was.
void OpenPicture(const std::string& name);

}  // namespace shell
