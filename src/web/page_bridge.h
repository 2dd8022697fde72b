// What the browser front end asks of the page around it (site/page.js): the page's input
// events, a sleep that the page's event loop runs in, the screen and the folder's listing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace web {

// One input event of the page. Positions are pixels of the 640x480 canvas.
struct PageEvent {
  enum class Kind { kKey = 1, kAlt, kMove, kButton };
  Kind kind = Kind::kKey;
  std::string key;  // the key's script name ("Enter", "ä", "Alt+D")
  int x = 0, y = 0;
  int button = 0;  // 0 left, 1 right
  bool down = false;
};

// The oldest event the page has queued; false when there is none.
bool TakePageEvent(PageEvent& event);
// Gives control to the page's event loop for up to `ms` milliseconds; input ends it early,
// and then the answer is true.
bool SleepInPage(double ms);
// Shows the screen (RGBA bytes, `width` x `height`) in the 640x480 canvas.
void ShowScreen(const uint8_t* rgba, int width, int height);
// The folder's files as lines "HOST NAME<TAB>DOS NAME"; the page lists them and stores them.
void ShowFolder(const std::string& listing);
// A file the person chose to open: its bytes and its name on their disk.
bool TakeUpload(std::vector<uint8_t>& bytes, std::string& name);
// Whether the person asked to clear the stored folder since the last call.
bool TakeClearRequest();
// Tells the page that the program has ended (and waits for a key or a click) or runs again.
void ShowProgramEnded(bool ended);
// Whether the page asked for a text log of the run (a query parameter of its address).
bool TextLogWanted();

}  // namespace web
