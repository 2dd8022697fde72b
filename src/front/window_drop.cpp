#ifdef GRAFMESS_WINDOW
#include "front/window_drop.h"

#include <SDL.h>

#include <atomic>

#include "front/import_command.h"

namespace front {
namespace {

constexpr const char* kTitle = "GRAFMESS";
constexpr Uint32 kTitleShownMs = 4000;

std::atomic<Sint32> g_last_drop{0};

Uint32 TitleResetEvent() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

// Runs on SDL's timer thread: only an event is pushed; the window changes its title itself.
Uint32 PushTitleReset(Uint32, void* drop) {
  SDL_Event event{};
  event.type = TitleResetEvent();
  event.user.code = static_cast<Sint32>(reinterpret_cast<intptr_t>(drop));
  SDL_PushEvent(&event);
  return 0;
}

}  // namespace

std::string HandleDroppedFile(SDL_Window* window, const SDL_Event& event,
                              const std::filesystem::path& folder) {
  const std::string file = event.drop.file != nullptr ? event.drop.file : "";
  SDL_free(event.drop.file);
  if (file.empty()) return {};
  const std::string title = ImportDroppedFile(file, folder);
  SDL_SetWindowTitle(window, title.c_str());
  const Sint32 drop = ++g_last_drop;
  if (TitleResetEvent() != static_cast<Uint32>(-1)) {
    SDL_AddTimer(kTitleShownMs, PushTitleReset,
                 reinterpret_cast<void*>(static_cast<intptr_t>(drop)));
  }
  return title;
}

bool HandleTitleReset(SDL_Window* window, const SDL_Event& event) {
  if (event.type != TitleResetEvent() || TitleResetEvent() == static_cast<Uint32>(-1)) return false;
  // A later drop's title stays its full time.
  if (event.user.code == g_last_drop) SDL_SetWindowTitle(window, kTitle);
  return true;
}

}  // namespace front
#endif
