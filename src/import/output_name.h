// The DOS name the picture is written under, as the program's drive will list it: the drive
// itself gives the first free one of a series.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace image_import {

// Whether `name` can stand before ".PCX": 1 to 8 characters DOS allows, not a device name.
bool IsPictureBaseName(std::string_view name);

// A name typed on the host (UTF-8) as upper-case DOS characters: national letters become
// their DOS letters, any other character one no DOS name may hold.
std::string DosBaseName(std::string_view host_text);

// The first characters of an image's file name that DOS allows (up to eight, upper case),
// from the part before its extension; "BILD" when it has none.
std::string DerivedBaseName(const std::filesystem::path& image);

}  // namespace image_import
