// The names the save dialog accepts for a data table.
#pragma once
#include <string_view>

namespace digitise {

// A DOS file name without extension: 1 to 8 of the characters DOS allows (letters in
// capitals, the national capitals Ä Ö Ü É Å Æ Ñ Ç, digits, _ - $ ~ ! # % & ' ( ) { } @ ^), and no
// device name such as CON or NUL. Paths, drives and wildcards consist of other characters and are
// refused with them.
bool IsDosBaseName(std::string_view name);

}  // namespace digitise
