// Ctrl+C in the terminal and a polite kill end the session as the window's close button does,
// so that it ends cleanly (a recording written) rather than the process dying mid-way.
#pragma once

namespace front::x11 {

// While it lives, SIGINT and SIGTERM that would end the process are taken instead; a signal
// someone else handles stays theirs. The handlers before come back after it.
class Interrupts {
 public:
  Interrupts();
  ~Interrupts();
  Interrupts(const Interrupts&) = delete;
  Interrupts& operator=(const Interrupts&) = delete;

  // Readable once a signal was taken, for a wait to watch beside the connection.
  int fd() const { return read_fd_; }
  // Whether a signal was taken since the last call.
  bool Taken();

 private:
  int read_fd_ = -1;
};

}  // namespace front::x11
