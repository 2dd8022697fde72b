// Files dropped on the window are imported into the program's folder; the title tells under
// which name for a few seconds.
#pragma once
#ifdef GRAFMESS_WINDOW
#include <filesystem>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace front {

// An SDL_DROPFILE event: imports the file whole in 16 colours, shows the result in the title
// and takes the event's file name (freeing it). Returns the title shown.
std::string HandleDroppedFile(SDL_Window* window, const SDL_Event& event,
                              const std::filesystem::path& folder);

// The title goes back to its own text when the timer of the last drop says so; true when
// `event` was that timer's event.
bool HandleTitleReset(SDL_Window* window, const SDL_Event& event);

}  // namespace front
#endif
