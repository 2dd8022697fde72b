// The buffered display path of the start picture and 2-colour pictures.
#pragma once
#include <string>

namespace picture {
void ShowPcxBuffered(const std::string& name);
}  // namespace picture
