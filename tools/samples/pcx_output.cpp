/*
 * Encodes the screen in memory and writes the bytes to a host file, replacing any earlier content.
 */
#include "pcx_output.h"

#include <fstream>

#include "picture/pcx_writer.h"

namespace samples {

bool WriteScreenPcx(const std::filesystem::path& path, int planes) {
  const auto bytes = picture::EncodePcxFromScreen(planes);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the state tested next includes late write errors.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace samples
