/*
 * Takes the command line to an exit status. Main answers help, version and import itself and hands
 * the rest to Run, which settles the folder, builds a headless or a window host, and then runs the
 * program on a machine made from both. Whatever can be refused is refused before the machine
 * exists. Once the program has ended, the log, the screenshot and the recording are finished, and
 * a failure there turns a successful status into a failed one.
 */
#include "front/run.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "front/data_folder.h"
#include "front/error_report.h"
#include "front/headless_host.h"
#include "front/import_command.h"
#include "front/local_time.h"
#include "front/png.h"
#include "front/script.h"
#include "front/window.h"
#include "hw/exit_status.h"
#include "hw/text_log.h"
#include "shell/grafmess.h"
#include "shell/program_state.h"

namespace front {
namespace {

// Noon: a headless run with no clock given starts at a fixed time, so its result does not depend
// on when it is run.
constexpr double kDefaultClockSeconds = 12 * 3600.0;

int UsageError(const std::string& message) {
  std::cerr << "grafmess: " << message << "\n";
  return hw::kExitUsage;
}

struct ProgramEnd {
  int status;
  bool runtime_fault;  // a report the person has not yet seen
};

// Runs the program until it ends.
ProgramEnd RunProgram(hw::Pc& pc) {
  // The scope comes first and lasts through the catch blocks, since it is declared outside the
  // try.
  hw::MachineScope scope(pc);
  shell::ResetProgramState();  // a second run in one process starts as the first did
  try {
    // The program can end in three ways: by returning, by throwing ProgramExit from any depth, or
    // by a run-time fault. The last alone sets runtime_fault, which makes Run hold the window
    // open.
    return {shell::RunGrafmess(), false};
  } catch (const hw::ProgramExit& exit) {
    // An error end the program printed (a start picture it could not load): the person who
    // started it from a terminal sees why it ended.
    if (exit.status == hw::kExitErrorEnd && !pc.shown_line().empty()) {
      std::cerr << hw::Utf8FromCp437(pc.shown_line()) << "\n";
    }
    return {exit.status, false};
  } catch (const hw::RuntimeFault& fault) {
    return {ReportRuntimeFault(pc, fault.code), true};
  }
}

std::string FolderNote() {
  // Without a per-user folder Run seeds nothing and stays in the current folder, so the help text
  // has to say something else.
  const auto folder = UserDataFolder();
  if (!folder) {
    return "\nWithout --dir, grafmess works in the current folder: with neither XDG_DATA_HOME nor\n"
           "HOME set there is no per-user folder to fill with the start picture and the samples.\n";
  }
  return "\nWithout --dir, in a folder that holds no start picture (grafmess.pic), grafmess works\n"
         "in " +
         folder->string() +
         ", which its first start fills with the start picture and\n"
         "the sample charts (files already there are kept).\n";
}

// --help and --version: text that never arrived must not look like success.
int PrintToStandardOutput(const std::string& text) {
  // The flush makes a full disk or a closed pipe show in the stream's state before it is tested.
  std::cout << text << std::flush;
  if (std::cout) return hw::kExitOk;
  std::cerr << "grafmess: cannot write to standard output\n";
  return hw::kExitFailed;
}

#ifdef GRAFMESS_WINDOW
// Whether `file` can be written, left as it was: the recording and the screenshot are written
// when the window closes, so one that cannot be is found before a session is spent on it.
bool CanWrite(const std::filesystem::path& file) {
  // Opening to append creates a missing file but keeps the contents of an existing one.
  // symlink_status looks at the name itself, so a link counts as existing and is not removed.
  std::error_code error;
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, error));
  const bool writable = static_cast<bool>(std::ofstream(file, std::ios::binary | std::ios::app));
  if (writable && !existed) std::filesystem::remove(file, error);
  return writable;
}
#endif

}  // namespace

int Run(const Options& options) {
  hw::PcConfig config;
  config.adapter = options.adapter;
  config.mouse_driver = !options.no_mouse;
  config.command_line = options.dos_command_line;
  config.companions = options.companions;
  std::error_code error;
  // The path is made absolute, so it no longer depends on the current folder. The error is tested
  // first below, because exists overwrites it.
  config.folder = std::filesystem::absolute(options.dir.empty() ? "." : options.dir, error);
  if (error || !std::filesystem::exists(config.folder, error)) {
    return UsageError("no such folder: " + options.dir);
  }
  if (!std::filesystem::is_directory(config.folder, error)) {
    return UsageError("not a folder: " + options.dir);
  }
  const auto user_folder = UserDataFolder();
  // The per-user folder is used just when no --dir was given and the current folder has no start
  // picture. A folder named with --dir is taken as it is, even without one.
  if (options.dir.empty() && !HoldsStartPicture(config.folder) && user_folder) {
    std::string message;
    if (!SeedFolder(*user_folder, InstalledDataFolder(), message)) {
      std::cerr << "grafmess: " << message << "\n";
      return hw::kExitFailed;
    }
    config.folder = *user_folder;
  }

  // host owns whichever host is made; headless and window are plain views of the same object for
  // the calls that hw::Host lacks, and at most one of them is set.
  std::unique_ptr<hw::Host> host;
  HeadlessHost* headless = nullptr;
  Window* window = nullptr;
  if (options.headless) {
    Script script;
    if (!options.script.empty()) {
      std::string text, message;
      if (!ReadScriptFile(options.script, text, message)) return UsageError(message);
      auto parsed = ParseScript(text, options.script, message);
      if (!parsed) return UsageError(message);
      script = std::move(*parsed);
    }
    // The command line's clock wins over the script's, and the script's over noon.
    config.start_seconds =
        options.clock_seconds.value_or(script.clock_seconds.value_or(kDefaultClockSeconds));
    // The pointer is taken before the move into host, which leaves owned empty.
    auto owned = std::make_unique<HeadlessHost>(std::move(script));
    headless = owned.get();
    host = std::move(owned);
  } else {
#ifdef GRAFMESS_WINDOW
    // An empty name means that this output was not asked for.
    for (const std::string& output : {options.record, options.screenshot}) {
      if (!output.empty() && !CanWrite(output)) {
        std::cerr << "grafmess: cannot write " << output << "\n";
        return hw::kExitFailed;
      }
    }
    // Set before the settings are built, since the recording's clock line has to name the time the
    // machine starts at.
    config.start_seconds = options.clock_seconds.value_or(LocalTimeOfDay());
    WindowSettings settings{options.scale,        options.fullscreen, options.record,
                            config.start_seconds, options.panel,      options.open};
    std::string reason;
    auto owned = OpenWindow(settings, reason);
    if (!owned) {
      std::cerr << "grafmess: cannot open a window: " << reason
                << "; use --headless to run without one\n";
      return hw::kExitFailed;
    }
    window = owned.get();
    host = std::move(owned);
#else
    return UsageError("this build has no window; use --headless");
#endif
  }

  // Declared after host and before pc: locals are destroyed in reverse, so the machine goes first
  // and its host and log outlive it.
  std::unique_ptr<hw::TextLog> text_log;
  if (!options.text_log.empty()) {
    text_log = std::make_unique<hw::TextLog>(options.text_log);
    if (!text_log->ok()) {
      std::cerr << "grafmess: cannot create " << options.text_log << "\n";
      return hw::kExitFailed;
    }
  }

  hw::Pc pc(config, host.get());
  pc.SetTextLog(text_log.get());
  const ProgramEnd end = RunProgram(pc);
  // From here on the status changes just once, at the end, so that a failed output does not hide
  // how the program itself ended.
  int status = end.status;
  // The program's own error ends wait for their key; a run-time report waits here.
  if (window != nullptr && end.runtime_fault) window->WaitForDismiss(pc);
  bool output_ok = headless == nullptr || !headless->output_failed();
  if (text_log) {
    // Flushed before failed() is asked, so that an error in the last lines counts too.
    text_log->Flush();
    if (text_log->failed()) {
      std::cerr << "grafmess: cannot write " << options.text_log << "\n";
      output_ok = false;
    }
  }
  // The call stands left of && so that the screenshot is written even if an earlier output failed;
  // the recording below does the same.
  if (!options.screenshot.empty()) output_ok = WriteScreenshot(pc, options.screenshot) && output_ok;
  if (window != nullptr) output_ok = window->FinishRecording() && output_ok;
  if (!output_ok && status == hw::kExitOk) status = hw::kExitFailed;
  return status;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string message;
  const auto options = ParseCommandLine(args, message);
  if (!options) {
    std::cerr << "grafmess: " << message << "\nTry 'grafmess --help'.\n";
    return hw::kExitUsage;
  }
  switch (options->action) {
    case Options::Action::kHelp:
      return PrintToStandardOutput(UsageText() + FolderNote());
    case Options::Action::kVersion:
      return PrintToStandardOutput(VersionText());
    case Options::Action::kImport:
      return RunImport(*options);
    case Options::Action::kRun:
      break;
  }
  return Run(*options);
}

}  // namespace front
