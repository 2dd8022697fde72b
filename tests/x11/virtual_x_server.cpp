/*
 * Runs Xvfb as a child process and learns its display number through a pipe, so tests need not
 * agree on one. The constructor blocks until the number's line or the end of the pipe has come;
 * without a number the name stays empty. Stop ends and reaps the child, and a second call does
 * nothing.
 */
#include "virtual_x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace front::x11 {

bool VirtualXServer::Installed() {
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
  while (!folders.empty()) {
    const size_t end = folders.find(':');
    const std::string program = std::string(folders.substr(0, end)) + "/Xvfb";
    if (access(program.c_str(), X_OK) == 0) return true;
    folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
  }
  return false;
}

VirtualXServer::VirtualXServer(bool tcp) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    // The server's notes on its start are no test's output.
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
           tcp ? "-listen" : "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Without this the parent's own write end would keep the read below from ending when Xvfb dies
  // early.
  close(fds[1]);
  // The server writes its display number once it takes connections.
  std::string number;
  char c = 0;
  while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) name_ = ":" + number;
}

void VirtualXServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace front::x11
