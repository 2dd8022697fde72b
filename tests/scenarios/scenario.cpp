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

namespace scenario {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A 640x480 PCX of four planes, all pixels colour 1, run-length encoded.
std::string PlainPicture() {
  std::string pcx(128, '\0');
  pcx[0] = 10;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 1;
  const auto word = [&](size_t at, int value) {
    pcx[at] = static_cast<char>(value & 0xFF);
    pcx[at + 1] = static_cast<char>(value >> 8);
  };
  word(8, 639);
  word(10, 479);
  word(12, 640);
  word(14, 480);
  pcx[65] = 4;
  word(66, 80);
  for (int line = 0; line < 480; ++line) {
    for (int plane = 0; plane < 4; ++plane) {
      const char byte = plane == 0 ? '\xFF' : '\0';
      pcx += {'\xFF', byte, '\xD1', byte};  // 63 + 17 = 80 bytes
    }
  }
  return pcx;
}

}  // namespace

void ScenarioTest::SetUp() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  folder_ = std::filesystem::temp_directory_path() /
            ("grafmess_scenario_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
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
  result.stderr_text = ReadAll(err_file);
  std::istringstream log(ReadAll(folder_ / "log.txt"));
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
