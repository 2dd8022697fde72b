// Runs the real grafmess binary headless in a fresh folder, with a script, and collects what it
// leaves: status, standard error, text log, screenshot. A failing test leaves the folder behind
// and says where.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "hw/pc.h"

namespace scenario {

struct Result {
  int status = -1;
  std::string stderr_text;
  std::vector<std::string> log;  // the text log's lines
};

// What a run does around the program, for runs that need a world of their own (a private mount).
struct RunOptions {
  // Called in the child before the program starts; false ends the child with status 77.
  std::function<bool()> prepare;
  // When set, the program runs in a grandchild and this is called in the child after it ended,
  // while what `prepare` set up still stands; the child then ends with the program's status.
  std::function<void()> finish;
};

class ScenarioTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The start picture: the sample one when it has been made, else a plain blue 640x480 picture.
  void PutStartPicture();
  void WriteFile(const std::string& name, const std::string& text);
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
  // Runs grafmess with the working directory `folder_` and these arguments.
  Result Run(const std::vector<std::string>& args, const RunOptions& options = {});
  // Runs headless with `script` (written to s.txt), the text log log.txt and the screenshot
  // end.png, plus `extra` arguments.
  Result RunScript(const std::string& script, const std::vector<std::string>& extra = {},
                   const RunOptions& options = {});
  // The screenshot of the last RunScript.
  hw::Frame Screenshot(const std::string& name = "end.png");

  std::filesystem::path folder_;
  // Runs that load the import module leave the leak check out (support/module_leak_check.h).
  bool loads_import_ = false;
};

uint32_t Pixel(const hw::Frame& frame, int x, int y);
// Whether any pixel of the rectangle has this colour.
bool HasColour(const hw::Frame& frame, int x1, int y1, int x2, int y2, uint32_t colour);

// Whether the log holds this exact line.
bool HasLine(const Result& result, const std::string& line);

// The x and y of each line of a points table (TABELLE.TMP, a .DAT file): "N X Y".
struct Reading {
  double x = 0, y = 0;
};
std::vector<Reading> ReadTable(const std::string& table);

// Script lines: a number as `type` gives it (up to nine significant digits), a click at a pixel.
std::string ScriptNumber(double value);
std::string ClickAt(int x, int y);

}  // namespace scenario
