// Runs the real grafmess binary headless in a fresh folder, with a script, and collects what it
// leaves: status, standard error, text log, screenshot. A failing test leaves the folder behind
// and says where.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hw/pc.h"

namespace scenario {

struct Result {
  int status = -1;
  std::string stderr_text;
  std::vector<std::string> log;  // the text log's lines
};

class ScenarioTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The start picture: the sample one when it has been made, else a plain blue 640x480 picture.
  void PutStartPicture();
  void WriteFile(const std::string& name, const std::string& text);
  // Runs grafmess with the working directory `folder_` and these arguments.
  Result Run(const std::vector<std::string>& args);
  // Runs headless with `script` (written to s.txt), the text log log.txt and the screenshot
  // end.png, plus `extra` arguments.
  Result RunScript(const std::string& script, const std::vector<std::string>& extra = {});
  // The screenshot of the last RunScript.
  hw::Frame Screenshot(const std::string& name = "end.png");

  std::filesystem::path folder_;
};

// Whether the log holds this exact line.
bool HasLine(const Result& result, const std::string& line);

}  // namespace scenario
