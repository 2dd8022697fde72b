/*
 * Runs the program in a forked child and collects its exit status and both output streams through
 * files in a temporary folder. The child never returns from its branch; the parent waits for it
 * before reading the files.
 */
#include "import_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/module_leak_check.h"
#include "support/temp_folder.h"

namespace import_test {

void ExecGrafmess(const std::vector<std::string>& args) {
  std::vector<std::string> copies = args;
  std::string binary = GRAFMESS_BINARY;
  std::vector<char*> argv{binary.data()};
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  test::LeaveOutLeakCheckOfLoadedModules();
  execv(binary.c_str(), argv.data());
  // Reached only if execv fails; _exit skips the exit handlers and stream buffers inherited from
  // the parent.
  _exit(127);
}

ImportRun RunGrafmess(const std::filesystem::path& folder, const std::vector<std::string>& args,
                      Output output) {
  const std::filesystem::path streams = test::MakeTempFolder("grafmess-import-run-");
  const std::string out_file = (streams / "out").string(), err_file = (streams / "err").string();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    if (output == Output::kKept) {
      dup2(open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    } else if (output == Output::kFull) {
      dup2(open("/dev/full", O_WRONLY), 1);
    } else if (output == Output::kBrokenPipe) {
      int ends[2];
      if (pipe(ends) != 0) _exit(127);
      // With no read end left, a write raises SIGPIPE, or fails with EPIPE where that is ignored.
      close(ends[0]);
      dup2(ends[1], 1);
    }
    dup2(open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    // Closed only now: open takes the lowest free descriptor, so an earlier close would put the
    // error file on 1 too.
    if (output == Output::kClosed) close(1);
    ExecGrafmess(args);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ImportRun run;
  // A child ended by a signal gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = test::ReadText(out_file);
  run.err = test::ReadText(err_file);
  std::filesystem::remove_all(streams);
  return run;
}

}  // namespace import_test
