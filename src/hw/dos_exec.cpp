// The command interpreter: the DIR command with its output redirected, and the companion
// programs built into the drive. Everything else is answered as DOS answers it: a file of the
// folder is never run, whatever its name, so a downloaded folder of charts cannot bring a
// program along that runs with the user's rights.
#include "hw/companion.h"
#include "hw/dos_commands.h"
#include "hw/dos_drive.h"
#include "hw/dos_names.h"

namespace hw {
namespace {

constexpr std::string_view kBadCommand = "Bad command or file name\r\n";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// "C:\NAME" and "\NAME" name the same file as "NAME": the drive is the folder's root.
std::string_view WithoutDrive(std::string_view name) {
  if (name.size() >= 2 && (name[0] == 'C' || name[0] == 'c') && name[1] == ':') {
    name.remove_prefix(2);
  }
  if (!name.empty() && name[0] == '\\') name.remove_prefix(1);
  return name;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
    const size_t end = std::min(text.find_first_of(" \t", at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

std::string_view CreationMessage(DosError error) {
  switch (error) {
    case DosError::kAccessDenied:
      return "Access denied\r\n";
    case DosError::kDiskFull:
      return "Insufficient disk space\r\n";
    default:
      return "File creation error\r\n";
  }
}

}  // namespace

void CommandInterpreter::Execute(std::string_view command_line,
                                 const std::function<void(std::string_view)>& print, Host& host,
                                 Pc& pc) {
  const std::string_view line = Trim(command_line);
  const size_t word_end = std::min(line.find_first_of(" \t>/"), line.size());
  const std::string word = dos::Upper(line.substr(0, word_end));
  const std::string_view rest = line.substr(word_end);
  return_code_ = 0;
  if (line.empty()) return;  // an empty command line does nothing, as at the prompt
  if (word == "DIR") {
    RunDir(rest, print);
  } else {
    RunProgram(word, print, host, pc);
  }
}

void CommandInterpreter::RunDir(std::string_view arguments,
                                const std::function<void(std::string_view)>& print) {
  const size_t redirect = arguments.find('>');
  std::string pattern;
  for (const std::string& word : Words(arguments.substr(0, redirect))) {
    if (word[0] != '/' && pattern.empty()) pattern = WithoutDrive(word);
  }
  if (redirect == std::string_view::npos) {
    print(DirListing(pattern));
    return;
  }
  std::string_view target = arguments.substr(redirect + 1);
  const bool append = !target.empty() && target[0] == '>';
  if (append) target.remove_prefix(1);
  target = WithoutDrive(Trim(target));

  // The redirection file is made before DIR runs, so it lists it as DOS does.
  int handle = -1;
  DosError error = DosError::kFileNotFound;
  if (append && drive_.Open(target, DosAccess::kWrite, handle) == DosError::kNone) {
    uint32_t end = 0;
    error = drive_.Seek(handle, 0, 2, end);
  }
  if (error != DosError::kNone) error = drive_.Create(target, handle);
  if (error != DosError::kNone) {
    print(CreationMessage(error));
    return_code_ = 1;
    return;
  }
  const std::string listing = DirListing(pattern);
  size_t written = 0;
  error = drive_.Write(
      handle, std::span(reinterpret_cast<const uint8_t*>(listing.data()), listing.size()), written);
  const DosError close_error = drive_.Close(handle);
  if (error == DosError::kNone) error = close_error;
  if (error != DosError::kNone) {
    print(CreationMessage(error));
    return_code_ = 1;
  }
}

void CommandInterpreter::RunProgram(const std::string& word,
                                    const std::function<void(std::string_view)>& print, Host& host,
                                    Pc& pc) {
  const std::string name(WithoutDrive(word));
  std::vector<std::string> candidates;
  const size_t dot = name.find('.');
  if (name.empty()) {
    // "/X" or ">X": no program name at all
  } else if (dot == std::string::npos) {
    candidates = {name + ".COM", name + ".EXE"};
  } else {
    candidates = {name};
  }
  const Companion* program = nullptr;
  for (const std::string& candidate : candidates) {
    if (drive_.companions() && (program = FindCompanion(candidate))) break;
  }
  if (program == nullptr) {
    print(kBadCommand);
    return;
  }
  host.ProgramStarting(pc);
  program->run(pc);
  host.ProgramEnded(pc);
}

}  // namespace hw
