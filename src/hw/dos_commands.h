// The command interpreter of drive C:\: "DIR pattern > FILE" and the companion programs, on
// top of the drive's file service. Other commands and program names are answered with DOS's
// message; no host file is ever run.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "hw/pc.h"

namespace hw {

class DosDrive;

class CommandInterpreter {
 public:
  explicit CommandInterpreter(DosDrive& drive) : drive_(drive) {}

  // Runs a command line; what it shows goes to `print` (code page 437 text).
  void Execute(std::string_view command_line, const std::function<void(std::string_view)>& print,
               Host& host, Pc& pc);
  // The return code of the last command (DOS's errorlevel): 1 when DIR could not write its
  // output file, else 0.
  uint8_t return_code() const { return return_code_; }

  // The listing DIR writes for `pattern` (CRLF lines).
  std::string DirListing(std::string_view pattern);

 private:
  void RunDir(std::string_view arguments, const std::function<void(std::string_view)>& print);
  void RunProgram(const std::string& word, const std::function<void(std::string_view)>& print,
                  Host& host, Pc& pc);

  DosDrive& drive_;
  uint8_t return_code_ = 0;
};

}  // namespace hw
