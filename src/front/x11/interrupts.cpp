#include "front/x11/interrupts.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <optional>

namespace front::x11 {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

// The handler's ways out, both safe in a signal handler: a flag, looked at on every poll for
// events without a system call, and a byte into a pipe, which wakes a wait.
std::atomic<int> g_write_fd{-1};
std::atomic<bool> g_pending{false};
struct sigaction g_before[2];
bool g_taken[2] = {false, false};

void Note(int) {
  const int saved = errno;
  const char byte = 1;
  g_pending = true;
  if (g_write_fd >= 0 && write(g_write_fd, &byte, 1) < 0) {
    // A full pipe already says that a signal came.
  }
  errno = saved;
}

std::optional<std::array<int, 2>> Pipe() {
  std::array<int, 2> fds{-1, -1};
  if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) return std::nullopt;
  return fds;
}

bool TakeIfDefault(int signal, struct sigaction& before) {
  struct sigaction now {};
  if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return false;
  struct sigaction taken {};
  taken.sa_handler = Note;
  sigemptyset(&taken.sa_mask);
  taken.sa_flags = SA_RESTART;
  return sigaction(signal, &taken, &before) == 0;
}

}  // namespace

Interrupts::Interrupts() {
  if (g_write_fd >= 0) return;  // another display takes them already
  const std::optional<std::array<int, 2>> fds = Pipe();
  if (!fds) return;
  read_fd_ = (*fds)[0];
  g_write_fd = (*fds)[1];
  for (int i = 0; i < 2; ++i) g_taken[i] = TakeIfDefault(kSignals[i], g_before[i]);
}

Interrupts::~Interrupts() {
  if (read_fd_ < 0) return;
  for (int i = 0; i < 2; ++i) {
    if (g_taken[i]) sigaction(kSignals[i], &g_before[i], nullptr);
    g_taken[i] = false;
  }
  close(g_write_fd);
  g_write_fd = -1;
  close(read_fd_);
}

bool Interrupts::Taken() {
  if (read_fd_ < 0 || !g_pending.exchange(false)) return false;
  char bytes[16];
  while (read(read_fd_, bytes, sizeof bytes) > 0) {
  }
  return true;
}

}  // namespace front::x11
