/*
 * Starts the real program in a forked child, waits for it under a time limit and gathers what it
 * left in the test's folder into a Result. SetUp makes that folder and every later step works
 * inside it, so a fixture that overrides SetUp has to call this one before writing files.
 * RunScript puts the script on disk and hands over to Run, and screenshots are read back only when
 * a test asks for them. The free functions at the end search pixels and log lines, parse point
 * tables and build script text.
 */
#include "scenario.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "front/png.h"
#include "support/log_lines.h"
#include "support/module_leak_check.h"
#include "support/pcx_bytes.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

// A 640x480 PCX of four planes, all pixels colour 1, run-length encoded.
std::string PlainPicture() {
  return test::AsString(test::PlainPcx(1));
}

}  // namespace

void ScenarioTest::SetUp() {
  folder_ = test::FreshTestFolder("grafmess_scenario_");
}

void ScenarioTest::TearDown() {
  // Non-fatal EXPECT failures count here too, so their files are kept as well.
  if (HasFailure()) {
    std::cout << "The run's files are left in " << folder_.string() << "\n";
  } else {
    std::filesystem::remove_all(folder_);
  }
}

void ScenarioTest::PutStartPicture() {
  const std::filesystem::path sample = std::filesystem::path(GRAFMESS_SAMPLES) / "grafmess.pic";
  if (std::filesystem::exists(sample)) {
    // copy_file throws when the target exists, so with the sample present this can run only once
    // per folder.
    std::filesystem::copy_file(sample, folder_ / "grafmess.pic");
  } else {
    WriteFile("grafmess.pic", PlainPicture());
  }
}

void ScenarioTest::WriteFile(const std::string& name, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the file is complete before a
  // later fork.
  std::ofstream(folder_ / name, std::ios::binary) << text;
}

void ScenarioTest::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  test::WriteBytes(folder_ / name, bytes);
}

Result ScenarioTest::Run(const std::vector<std::string>& args, const RunOptions& options) {
  const std::string err_file = (folder_ / "stderr.txt").string();
  const pid_t child = fork();
  if (child == 0) {
    if (options.prepare && !options.prepare()) _exit(77);
    if (chdir(folder_.c_str()) != 0) _exit(127);
    // A home of the run's own: a run without --dir and without a start picture works in the
    // per-user folder, which must not be the tester's.
    setenv("HOME", (folder_ / ".home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = open("/dev/null", O_WRONLY);
    dup2(err, 2);
    dup2(out, 1);
    std::vector<char*> argv;
    std::string binary = GRAFMESS_BINARY;
    argv.push_back(binary.data());
    // execv wants pointers to writable characters; these copies own them until the program
    // replaces the process.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (loads_import_) test::LeaveOutLeakCheckOfLoadedModules();
    // Without `finish`, run is 0 and this child becomes the program itself; with it, the child
    // stays behind to wait and clean up.
    const pid_t run = options.finish ? fork() : 0;
    if (run == 0) {
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    int run_status = 0;
    waitpid(run, &run_status, 0);
    options.finish();
    // A program ended by a signal gives 126 here, but -1 below when it ran directly in the child.
    _exit(WIFEXITED(run_status) ? WEXITSTATUS(run_status) : 126);
  }
  Result result;
  int status = 0;
  // Runs are instant on the virtual clock; one that does not end has hung.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // WNOHANG returns 0 while the child still runs, so the loop can check the deadline between naps
  // of 5 ms.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "grafmess did not end within 20 s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.stderr_text = test::ReadText(err_file);
  result.log = test::ReadLogLines(folder_ / "log.txt");
  return result;
}

Result ScenarioTest::RunScript(const std::string& script, const std::vector<std::string>& extra,
                               const RunOptions& options) {
  WriteFile("s.txt", script);
  std::vector<std::string> args{"--headless", "--script",     "s.txt",  "--text-log",
                                "log.txt",    "--screenshot", "end.png"};
  // Extra arguments follow the fixed ones; relative names in either resolve in the test's folder,
  // because Run changes into it.
  args.insert(args.end(), extra.begin(), extra.end());
  return Run(args, options);
}

hw::Frame ScenarioTest::Screenshot(const std::string& name) {
  hw::Frame frame;
  std::string error;
  // An unreadable picture fails the test without stopping it, and the frame is still returned.
  EXPECT_TRUE(front::ReadPng(folder_ / name, frame, error)) << error;
  return frame;
}

uint32_t Pixel(const hw::Frame& frame, int x, int y) {
  // Rows lie one after another: in a frame 640 wide, (320, 300) is index 300 * 640 + 320 = 192320.
  // at() throws past the end, but an x beyond the width reads from a following row.
  return frame.rgb.at(static_cast<size_t>(y * frame.width + x));
}

bool HasColour(const hw::Frame& frame, int x1, int y1, int x2, int y2, uint32_t colour) {
  // Both corners are included: 96, 17 to 320, 32 covers 225 by 16 pixels.
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (Pixel(frame, x, y) == colour) return true;
    }
  }
  return false;
}

bool HasLine(const Result& result, const std::string& line) {
  return test::HasLine(result.log, line);
}

std::vector<Reading> ReadTable(const std::string& table) {
  std::vector<Reading> readings;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    int n = 0;
    Reading r;
    // The leading number is read only to get past it; a line without three numbers is skipped, so
    // the result can be shorter than the table.
    if (fields >> n >> r.x >> r.y) readings.push_back(r);
  }
  return readings;
}

std::string ScriptNumber(double value) {
  char text[32];
  // Nine significant digits turn 1234567.891 into 1234567.89, and trailing zeros are dropped, so
  // 100.0 becomes 100.
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string ClickAt(int x, int y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

}  // namespace scenario
