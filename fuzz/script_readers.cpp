/*
 * Feeds the same bytes to both front-end parsers and discards what they return.
 */
#include "script_readers.h"

#include <string>
#include <string_view>
#include <vector>

#include "front/command_line.h"
#include "front/script.h"

namespace fuzzing {

void RunScriptReaders(std::span<const uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string error;
  (void)front::ParseScript(text, "FUZZ", error);

  std::vector<std::string> args;
  // The bound includes the end of the text, so empty input gives one empty argument and a trailing
  // NUL adds an empty last one.
  for (size_t pos = 0; pos <= text.size();) {
    const size_t end = std::min(text.find('\0', pos), text.size());
    args.emplace_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  (void)front::ParseCommandLine(args, error);
}

}  // namespace fuzzing
