#include "scenario.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "front/png.h"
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
  if (HasFailure()) {
    std::cout << "The run's files are left in " << folder_.string() << "\n";
  } else {
    std::filesystem::remove_all(folder_);
  }
}

void ScenarioTest::PutStartPicture() {
  const std::filesystem::path sample = std::filesystem::path(GRAFMESS_SAMPLES) / "grafmess.pic";
  if (std::filesystem::exists(sample)) {
    std::filesystem::copy_file(sample, folder_ / "grafmess.pic");
  } else {
    WriteFile("grafmess.pic", PlainPicture());
  }
}

void ScenarioTest::WriteFile(const std::string& name, const std::string& text) {
  std::ofstream(folder_ / name, std::ios::binary) << text;
}

Result ScenarioTest::Run(const std::vector<std::string>& args) {
  const std::string err_file = (folder_ / "stderr.txt").string();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder_.c_str()) != 0) _exit(127);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = open("/dev/null", O_WRONLY);
    dup2(err, 2);
    dup2(out, 1);
    std::vector<char*> argv;
    std::string binary = GRAFMESS_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  Result result;
  int status = 0;
  // Runs are instant on the virtual clock; one that does not end has hung.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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
  std::istringstream log(test::ReadText(folder_ / "log.txt"));
  for (std::string line; std::getline(log, line);) result.log.push_back(line);
  return result;
}

Result ScenarioTest::RunScript(const std::string& script, const std::vector<std::string>& extra) {
  WriteFile("s.txt", script);
  std::vector<std::string> args{"--headless", "--script",     "s.txt",  "--text-log",
                                "log.txt",    "--screenshot", "end.png"};
  args.insert(args.end(), extra.begin(), extra.end());
  return Run(args);
}

hw::Frame ScenarioTest::Screenshot(const std::string& name) {
  hw::Frame frame;
  std::string error;
  EXPECT_TRUE(front::ReadPng(folder_ / name, frame, error)) << error;
  return frame;
}

bool HasLine(const Result& result, const std::string& line) {
  for (const std::string& logged : result.log) {
    if (logged == line) return true;
  }
  return false;
}

}  // namespace scenario
