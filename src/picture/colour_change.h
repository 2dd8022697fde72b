// The colour change: one of the 16 screen colours of the picture is replaced by another, and
// the changed screen can be written back into the picture's PCX file.
#pragma once
#include <string_view>

namespace picture {

// The command of the menu entry "Tools" / colour change.
void ChangeColour();

// The colour number a field of the dialog stands for (its number rounded, halves to even), or
// -1 when it is no colour of the 16-colour screen.
int FieldColour(std::string_view field);

}  // namespace picture
