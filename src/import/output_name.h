// The DOS name the picture is written under, as the program's drive will list it.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace import {

// Whether `name` can stand before ".PCX": 1 to 8 characters DOS allows, not a device name.
bool IsPictureBaseName(std::string_view name);

// A name typed on the host (UTF-8) as upper-case DOS characters: national letters become
// their DOS letters, any other character one no DOS name may hold.
std::string DosBaseName(std::string_view host_text);

// The first characters of an image's file name that DOS allows (up to eight, upper case),
// from the part before its extension; "BILD" when it has none.
std::string DerivedBaseName(const std::filesystem::path& image);

// BASE.PCX when the folder holds nothing of that name (a file the drive lists, or a folder or
// link of its host name), else BASE~1.PCX, BASE~2.PCX, ...
// (the base cut so that the name stays within eight characters).
std::string UniquePictureName(const std::filesystem::path& folder, const std::string& base);

// The host file that stands for a DOS name in the folder: an existing one, looked up as the
// drive looks it up, or the name itself for a new file.
std::filesystem::path HostPathOf(const std::filesystem::path& folder, const std::string& dos_name);

}  // namespace import
