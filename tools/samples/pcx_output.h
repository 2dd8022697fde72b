// Writes the screen as a PCX file of the host file system.
#pragma once
#include <filesystem>

namespace samples {

// planes 4: the 16-colour written form; planes 1: plane 0 only, a 2-colour picture.
bool WriteScreenPcx(const std::filesystem::path& path, int planes);

}  // namespace samples
