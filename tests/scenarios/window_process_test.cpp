// The program's process as a person starts it: the libraries it maps headless and with a
// window, its answers without a display, and its window on a virtual display.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "chart_file.h"
#include "front/window_panel.h"
#include "import/pdf_files.h"
#include "scenario.h"
#include "support/module_leak_check.h"
#include "support/temp_folder.h"
#include "trace/charts.h"
#include "trace/tracer.h"

namespace scenario {
namespace {

using Clock = std::chrono::steady_clock;

const char* const kMissingPictureLine =
    "notwendige PCX-Grafik: grafmess.pic konnte nicht geladen werden\n";

// Environment changes for a child: a value sets the variable, nothing removes it.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A process of the test's own, for the checks that look at it while it runs.
class Process {
 public:
  Process(const std::string& program, const std::vector<std::string>& args,
          const std::filesystem::path& folder, const Environment& environment,
          const char* stderr_name = "stderr.txt") {
    pid_ = fork();
    if (pid_ != 0) return;
    if (chdir(folder.c_str()) != 0) _exit(127);
    for (const auto& [name, value] : environment) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    if (std::find(args.begin(), args.end(), "--open") != args.end()) {
      test::LeaveOutLeakCheckOfLoadedModules();
    }
    const int err = open(stderr_name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = open("/dev/null", O_WRONLY);
    dup2(err, 2);
    dup2(out, 1);
    std::vector<std::string> copies{program};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  ~Process() {
    if (!status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  std::string Read(const std::string& name) const {
    return test::ReadText("/proc/" + std::to_string(pid_) + "/" + name);
  }
  int Threads() const {
    const auto tasks = std::filesystem::path("/proc") / std::to_string(pid_) / "task";
    std::error_code error;
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(tasks, error),
                                          std::filesystem::directory_iterator()));
  }
  // Waits until the process blocks opening a named pipe for writing.
  bool WaitUntilOpeningPipe() const {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
      if (Read("wchan") == "wait_for_partner") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  std::optional<int> WaitForExit(std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < deadline) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }
  void Signal(int signal) const { kill(pid_, signal); }
  // The children of the process's threads.
  std::vector<pid_t> Children() const {
    std::vector<pid_t> children;
    std::error_code error;
    const auto tasks = std::filesystem::path("/proc") / std::to_string(pid_) / "task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
      std::ifstream list(task.path() / "children");
      for (pid_t pid = 0; list >> pid;) children.push_back(pid);
    }
    return children;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

using WindowProcess = ScenarioTest;

struct MapsCase {
  const char* name;
  std::vector<std::string> args;
  Environment environment;
  bool sdl;
};

// The text log is a named pipe: the program blocks opening it once its host is up, which is
// the moment to look at what it has mapped.
TEST_F(WindowProcess, OnlyAWindowMapsSdl) {
  const MapsCase cases[] = {
      {"headless", {"--headless"}, {}, false},
      {"window", {}, {{"SDL_VIDEODRIVER", "dummy"}}, true},
  };
  PutStartPicture();
  for (const MapsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pipe = folder_ / "log.pipe";
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--text-log", "log.pipe"});
    Process process(GRAFMESS_BINARY, args, folder_, c.environment);
    ASSERT_TRUE(process.WaitUntilOpeningPipe()) << test::ReadText(folder_ / "stderr.txt");
    const std::string maps = process.Read("maps");
    ASSERT_NE(maps.find("grafmess"), std::string::npos) << "not the program's maps";
    EXPECT_EQ(maps.find("libSDL2") != std::string::npos, c.sdl);
    EXPECT_LE(process.Threads(), 4);

    const int reader = open(pipe.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    if (c.sdl) process.Signal(SIGTERM);  // a window ends when it is asked to
    char buffer[4096];
    while (read(reader, buffer, sizeof buffer) > 0) {
    }
    close(reader);
    EXPECT_EQ(process.WaitForExit(std::chrono::seconds(20)), 0)
        << test::ReadText(folder_ / "stderr.txt");
  }
}

// One line says why, and nothing else speaks: an X display that cannot be reached is not also
// looked for as a Wayland one.
TEST_F(WindowProcess, WithoutADisplayItSaysSoAndEnds) {
  struct NoDisplayCase {
    const char* display;
    const char* line;
  };
  const NoDisplayCase cases[] = {
      {nullptr,
       "grafmess: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is "
       "set); use --headless to run without one\n"},
      {":4711",
       "grafmess: cannot open a window: cannot connect to the X display :4711; use --headless "
       "to run without one\n"},
  };
  PutStartPicture();
  for (const NoDisplayCase& c : cases) {
    SCOPED_TRACE(c.display != nullptr ? c.display : "no DISPLAY");
    RunOptions options;
    options.prepare = [&c] {
      if (c.display != nullptr) {
        setenv("DISPLAY", c.display, 1);
      } else {
        unsetenv("DISPLAY");
      }
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("XDG_RUNTIME_DIR");
      unsetenv("SDL_VIDEODRIVER");
      return true;
    };
    const Result result = Run({}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.stderr_text, c.line);
  }
}

// The window writes the recording and the screenshot when it closes: one that cannot be written
// is said at once, before a window opens; one that can be is tried and left as it was.
TEST_F(WindowProcess, AnOutputTheWindowCannotWriteIsSaidBeforeAWindowOpens) {
  RunOptions options;
  options.prepare = [] {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");  // never SDL's dummy window, which would not end
    return true;
  };
  PutStartPicture();
  for (const char* option : {"--record", "--screenshot"}) {
    SCOPED_TRACE(option);
    const Result result = Run({option, "missing/out"}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.stderr_text, "grafmess: cannot write missing/out\n");
  }
  const Result result = Run({"--record", "session.txt"}, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.stderr_text.starts_with("grafmess: cannot open a window"))
      << result.stderr_text;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "session.txt"));
}

TEST_F(WindowProcess, DirNamingAFileIsNotAFolder) {
  WriteFile("chart.pcx", "not a folder");
  const Result result = Run({"--headless", "--dir", "chart.pcx"});
  EXPECT_EQ(result.status, 64);
  EXPECT_EQ(result.stderr_text, "grafmess: not a folder: chart.pcx\n");
}

TEST_F(WindowProcess, AMissingStartPictureEndsWithItsLineOnStandardError) {
  const Result result = RunScript("", {"--dir", "."});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.stderr_text, kMissingPictureLine);
}

// ---- On a virtual display ----

std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    pclose(pipe);
  }
  return text;
}

bool Installed(const std::string& program) {
  return !Output("command -v " + program).empty();
}

class VirtualDisplay : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Without -noreset the server starts afresh whenever its last client leaves (each xdotool
    // that looks for the window), refusing connections meanwhile: a program connecting just
    // then would find no X display and open through its fallback instead.
    server_.emplace("Xvfb",
                    std::vector<std::string>{"-displayfd", std::to_string(fds[1]), "-screen", "0",
                                             "1600x1200x24", "-nolisten", "tcp", "-noreset"},
                    folder_, Environment{}, "xvfb.txt");
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_ = ":" + number;
  }
  void TearDown() override {
    server_.reset();
    ScenarioTest::TearDown();
  }
  // The program's visible window, "" when none appeared in time.
  std::string WaitForWindow() {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
      const std::string id = Output("DISPLAY=" + display_ +
                                    " xdotool search --onlyvisible --name GRAFMESS 2>/dev/null");
      if (!id.empty()) return id.substr(0, id.find('\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
  }

  // Waits until the program's window has a title that `pattern` (a regular expression) finds.
  bool WaitForTitle(const std::string& pattern, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      if (!Output("DISPLAY=" + display_ + " xdotool search --name '" + pattern + "' 2>/dev/null")
               .empty()) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Waits until `done`, `limit` at most; whether it came.
  static bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done() && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }

  std::optional<Process> server_;
  std::string display_;
};

// Whether `pid` has ended (gone, or a zombie nobody reaped yet).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close == std::string::npos || line.substr(close + 2, 1) == "Z";
}

// A phone photo opened as a person would, its corners moved by keys, and Enter: the folder holds
// the picture the import gives for those corners, and the program opens it.
TEST_F(VirtualDisplay, AnOpenedPhotoTakesTheCornersItsKeysMoveAndTheProgramShowsIt) {
  const std::filesystem::path samples = GRAFMESS_SAMPLES;
  if (!std::filesystem::exists(samples / "LINEAR-photo.jpg")) GTEST_SKIP() << "no sample photo";
  PutStartPicture();
  const std::filesystem::path in = folder_ / "in", given = folder_ / "in" / "given";
  std::filesystem::create_directories(given);
  std::filesystem::copy_file(samples / "LINEAR-photo.jpg", in / "LINEAR-photo.jpg");
  // Where the view's handles start: the frame the import reports.
  const std::string import = std::string(GRAFMESS_BINARY) + " --import '" +
                             (in / "LINEAR-photo.jpg").string() + "' --dir '" + given.string() +
                             "'";
  const std::string found = Output(import + " 2>&1 >/dev/null");
  const std::string prefix = "grafmess: chart frame at ";
  ASSERT_TRUE(found.starts_with(prefix)) << found;
  std::vector<double> corners;
  std::istringstream numbers(found.substr(prefix.size()));
  for (double value = 0; corners.size() < 8 && numbers >> value; numbers.ignore(1)) {
    corners.push_back(value);
  }
  ASSERT_EQ(corners.size(), 8u) << found;
  std::filesystem::remove_all(given);
  std::filesystem::create_directories(given);

  Process program(GRAFMESS_BINARY,
                  {"--dir", ".", "--open", "in/LINEAR-photo.jpg", "--text-log", "log.txt"}, folder_,
                  {{"DISPLAY", display_}, {"SDL_VIDEODRIVER", {}}});
  const std::string window = WaitForWindow();
  ASSERT_FALSE(window.empty()) << test::ReadText(folder_ / "stderr.txt");
  ASSERT_TRUE(WaitForTitle("Enter imports", std::chrono::seconds(20)));
  // The program waits in its main menu underneath.
  ASSERT_TRUE(WaitFor(
      [&] { return test::ReadText(folder_ / "log.txt").find("Datei") != std::string::npos; },
      std::chrono::seconds(20)));
  std::string keys;
  for (int i = 0; i < 10; ++i) keys += " Right";
  keys += " Tab";
  for (int i = 0; i < 10; ++i) keys += " Down";
  Output("DISPLAY=" + display_ + " xdotool windowfocus --sync " + window + " key --delay 30" +
         keys + " Return");
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(folder_ / "LINEAR-P.PCX"); },
                      std::chrono::seconds(20)))
      << test::ReadText(folder_ / "stderr.txt");
  // The chooser lists it and the program opens it.
  EXPECT_TRUE(WaitFor(
      [&] { return test::ReadText(folder_ / "log.txt").find("LINEAR-P") != std::string::npos; },
      std::chrono::seconds(20)));
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(std::chrono::seconds(10)), 0);

  corners[0] += 10;
  corners[3] += 10;
  std::string given_corners;
  char number[32];
  for (size_t i = 0; i < corners.size(); ++i) {
    std::snprintf(number, sizeof number, "%s%.2f", i == 0 ? "" : ",", corners[i]);
    given_corners += number;
  }
  const std::string said = Output(import + " --corners " + given_corners + " 2>&1 >/dev/null");
  const std::string expected = test::ReadText(given / "LINEAR-P.PCX");
  EXPECT_FALSE(expected.empty()) << said;
  // Not printed where they differ: a picture is no message.
  EXPECT_TRUE(test::ReadText(folder_ / "LINEAR-P.PCX") == expected);
}

// SIGTERM while a page renders for hours (in a child of the program) ends the program at once,
// and the child with it.
TEST_F(VirtualDisplay, SigtermWhileAnOpenedPageRendersForHoursEndsAtOnce) {
  PutStartPicture();
  std::filesystem::create_directories(folder_ / "in");
  import_test::WriteNestedFormsPdf(folder_ / "in" / "forms.pdf");
  Process program(GRAFMESS_BINARY, {"--dir", ".", "--open", "in/forms.pdf"}, folder_,
                  {{"DISPLAY", display_}, {"SDL_VIDEODRIVER", {}}});
  ASSERT_FALSE(WaitForWindow().empty()) << test::ReadText(folder_ / "stderr.txt");
  ASSERT_TRUE(WaitForTitle("opening", std::chrono::seconds(20)));
  std::vector<pid_t> rendering;
  ASSERT_TRUE(WaitFor(
      [&] {
        rendering = program.Children();
        return !rendering.empty();
      },
      std::chrono::seconds(20)))
      << "no page is rendering";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  program.Signal(SIGTERM);
  const auto signalled = Clock::now();
  EXPECT_EQ(program.WaitForExit(std::chrono::seconds(5)), 0);
  EXPECT_LT(Clock::now() - signalled, std::chrono::seconds(1));
  EXPECT_TRUE(WaitFor([&] { return std::all_of(rendering.begin(), rendering.end(), Ended); },
                      std::chrono::seconds(1)))
      << "the page's renderer goes on";
}

TEST_F(VirtualDisplay, OneLightWindowAndOneKeyEndsAfterAMissingStartPicture) {
  Process program(GRAFMESS_BINARY, {"--dir", "."}, folder_,
                  {{"DISPLAY", display_}, {"SDL_VIDEODRIVER", {}}});
  const std::string window = WaitForWindow();
  ASSERT_FALSE(window.empty()) << test::ReadText(folder_ / "stderr.txt");
  const std::string maps = program.Read("maps");
  const bool gpu = Output("ls /dev/dri 2>/dev/null").find("renderD") != std::string::npos;
  for (const char* renderer : {"libGL", "libEGL", "llvmpipe", "swrast"}) {
    if (!gpu) {
      EXPECT_EQ(maps.find(renderer), std::string::npos) << renderer << " without a GPU";
    }
  }
  EXPECT_LE(program.Threads(), 4);
  // In an X session the window is plain X11, without SDL and all it maps.
  EXPECT_NE(maps.find("grafmess-x11.so"), std::string::npos);
  EXPECT_EQ(maps.find("libSDL2"), std::string::npos);
  // The message is on the screen once the program waits for its key.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Output("DISPLAY=" + display_ + " xdotool windowfocus --sync " + window + " key Return");
  EXPECT_EQ(program.WaitForExit(std::chrono::seconds(10)), 2) << "one key did not end it";
  EXPECT_EQ(test::ReadText(folder_ / "stderr.txt"), kMissingPictureLine);
}

// The X server going away mid-session ends the program at once, with a line saying so and a
// status that is no success.
TEST_F(VirtualDisplay, AServerThatGoesAwayEndsTheProgramWithALine) {
  // The program opens its text log once the window is up: a pipe holds it there, so the server
  // goes away in the session and not while the window is still being made.
  const auto pipe = folder_ / "log.pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  Process program(GRAFMESS_BINARY, {"--dir", ".", "--text-log", "log.pipe"}, folder_,
                  {{"DISPLAY", display_}, {"SDL_VIDEODRIVER", {}}});
  ASSERT_TRUE(program.WaitUntilOpeningPipe()) << test::ReadText(folder_ / "stderr.txt");
  server_.reset();
  const int reader = open(pipe.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  char buffer[4096];
  while (read(reader, buffer, sizeof buffer) > 0) {
  }
  close(reader);
  EXPECT_EQ(program.WaitForExit(std::chrono::seconds(10)), 1);
  EXPECT_EQ(test::ReadText(folder_ / "stderr.txt"),
            "grafmess: the connection to the X display " + display_ + " was lost\n");
}

// A trace in the window: the chart chosen and calibrated with the keys and clicks a person
// would give, "Messen", F11 and a click on the curve; TABELLE.TMP then holds the traced
// points (the time it took is printed), the measuring goes on, and the panel's button copies
// the table to the clipboard. A trace takes so little time that an Esc cannot be timed into it
// from outside: the window's tests on a fake window system stop one.
TEST_F(VirtualDisplay, F11AndAClickTraceTheCurveIntoTheTableWhichThePanelCopies) {
  const charts::Chart chart = charts::ThinSineOnGrid();
  PutStartPicture();
  WriteFile("CHART.PCX", ChartPcx(chart));
  Process program(GRAFMESS_BINARY, {"--dir", ".", "--scale", "1", "--panel", "on"}, folder_,
                  {{"DISPLAY", display_}, {"SDL_VIDEODRIVER", {}}});
  const std::string window = WaitForWindow();
  ASSERT_FALSE(window.empty()) << test::ReadText(folder_ / "stderr.txt");
  const std::string tool = "DISPLAY=" + display_ + " xdotool ";
  // One key at a time, as the program takes them: its menus and boxes drop keys typed ahead.
  const auto keys = [&](const std::string& names) {
    std::istringstream each(names);
    for (std::string name; each >> name;) {
      Output(tool + "windowfocus --sync " + window + " key " + name);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  };
  const auto click = [&](trace::Vec p) {
    Output(tool + "mousemove --window " + window + " " + std::to_string(trace::Round(p.x)) + " " +
           std::to_string(trace::Round(p.y)) + " click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
  };
  const auto lines = [&] {
    const std::string table = test::ReadText(folder_ / "TABELLE.TMP");
    size_t count = 0;
    for (size_t at = 0; (at = table.find("\r\n", at)) != std::string::npos; at += 2) ++count;
    return count;
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  keys("Right Return Return");  // Datei, "Diagramm einlesen", the chart
  keys("Right Return Return");  // "Kalibrieren" and its instructions
  for (const trace::Vec p : {chart.axes.origin, chart.axes.abscissa, chart.axes.ordinate}) click(p);
  for (const char* value : {"0", "1 0", "0", "1 0 0"}) keys(std::string(value) + " Delete Return");
  keys("Return Return Return");  // both divisions linear, and the values taken
  keys("Down Return");           // "Messen"
  const size_t traced =
      trace::TraceCurve(chart.picture(), trace::Round(chart.pick.x), trace::Round(chart.pick.y))
          .size();
  ASSERT_GT(traced, 100u);
  keys("F11");
  const auto start = Clock::now();
  Output(tool + "mousemove --window " + window + " " + std::to_string(trace::Round(chart.pick.x)) +
         " " + std::to_string(trace::Round(chart.pick.y)) + " click 1");
  while (lines() < traced && Clock::now() - start < std::chrono::seconds(20)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ASSERT_EQ(lines(), traced) << test::ReadText(folder_ / "stderr.txt");
  std::printf("%zu traced points in TABELLE.TMP after %.2f s\n", traced, seconds);
  // The measuring goes on after the trace: a person's click, once the pause after the last
  // point is over, is its next point.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  click(chart.curve[chart.curve.size() / 2]);
  EXPECT_EQ(lines(), traced + 1);
  // "Tabelle kopieren" on the panel puts the table on the clipboard, a line a point.
  click(trace::Vec{640 + 20, front::kCopyButtonY + 5});
  if (!Installed("xclip")) GTEST_SKIP() << "no xclip to read the clipboard back";
  const std::string pasted =
      Output(tool.substr(0, tool.find(" xdotool")) + " timeout 10 xclip -o -selection clipboard");
  std::istringstream table(test::ReadText(folder_ / "TABELLE.TMP"));
  std::string expected;
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string n, x, y;
    fields >> n >> x >> y;
    expected += n + "\t" + x + "\t" + y + "\n";
  }
  EXPECT_EQ(pasted, expected);
}

}  // namespace
}  // namespace scenario
