// An X server of its own for a test: Xvfb on a free display number, ended with the object.
#pragma once
#include <sys/types.h>

#include <string>

namespace front::x11 {

class VirtualXServer {
 public:
  static bool Installed();
  // Starts the server, taking connections over TCP too when `tcp`; name() is empty when it did
  // not start.
  explicit VirtualXServer(bool tcp = false);
  ~VirtualXServer() { Stop(); }
  VirtualXServer(const VirtualXServer&) = delete;
  VirtualXServer& operator=(const VirtualXServer&) = delete;

  const std::string& name() const { return name_; }
  void Stop();

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace front::x11
