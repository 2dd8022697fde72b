// Opens the X11 window system module as the program does, shows one 640x480 picture and waits
// to be ended: what whole_process.py times from exec to the picture on the screen.
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>

#include "front/window_display.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x11_first_frame MODULE\n");
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  const auto open =
      module != nullptr
          ? reinterpret_cast<front::OpenDisplayEntry>(dlsym(module, front::kOpenDisplayEntry))
          : nullptr;
  if (open == nullptr) {
    std::fprintf(stderr, "x11_first_frame: %s\n", dlerror());
    return 1;
  }
  std::string error;
  std::unique_ptr<front::WindowDisplay> display(open(error));
  if (display == nullptr || !display->Create("GRAFMESS", 640, 480, false, error)) {
    std::fprintf(stderr, "x11_first_frame: %s\n", error.c_str());
    return 1;
  }
  hw::Frame frame{640, 480, std::vector<uint32_t>(640 * 480)};
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) frame.rgb[y * 640 + x] = static_cast<uint32_t>(x << 16 | y);
  }
  // The window shows nothing before the server exposes it.
  for (;;) {
    const auto event = display->NextEvent(-1);
    if (!event || event->type == front::WindowEvent::Type::kClose) return 0;
    if (event->type == front::WindowEvent::Type::kExposed) {
      display->Present({front::WindowLayer{&frame, true, {0, 0, 640, 480}}});
    }
  }
}
