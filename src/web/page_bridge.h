// What the browser front end asks of the page around it (site/page.js): the page's input
// events, a sleep that the page's event loop runs in, the screen and the folder's listing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace web {

// One input event of the page. Positions are pixels of the 640x480 canvas.
struct PageEvent {
  // kTrace: the panel's "Kurve verfolgen" button, which arms a trace or disarms it.
  enum class Kind { kKey = 1, kAlt, kMove, kButton, kTrace };
  Kind kind = Kind::kKey;
  std::string key;  // the key's script name ("Enter", "ä", "Alt+D")
  int x = 0, y = 0;
  int button = 0;  // 0 left, 1 right
  bool down = false;
  bool repeat = false;  // kKey: the key held down repeats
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

// An image the page decoded itself (the formats whose readers the browser build lacks): its
// pixels, 8-bit RGB rows from the top, and the file's name.
struct PagePixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  std::string name;
};
bool TakePagePixels(PagePixels& pixels);

// The corner view's input, which the page keeps from the program while the view is open.
// Positions are canvas pixels (fractions kept); a key is "Enter", "Esc", "Tab", "Left",
// "Right", "Up" or "Down".
struct ViewEvent {
  enum class Kind { kKey = 1, kDown, kMove, kUp };
  Kind kind = Kind::kKey;
  std::string key;
  bool shift = false;
  double x = 0, y = 0;
};
bool TakeViewEvent(ViewEvent& event);

// The corner view in the page's canvas: the image as it was decoded (RGBA, `width` x `height`,
// each pixel `factor` image pixels across, its top-left edge at `origin_x`, `origin_y` of the
// image), then, after each change, where it is drawn and its handles.
struct ViewImage {
  const uint8_t* rgba = nullptr;
  int width = 0, height = 0, factor = 1;
  double origin_x = 0, origin_y = 0;
  double image_width = 0, image_height = 0;
};
void ShowViewImage(const ViewImage& image);
// `fit`: scale, x, y; `handles`: X1,Y1 .. X4,Y4 in the image's pixels; `active` from 0 (TL).
void ShowViewState(const double fit[3], const double handles[8], int active);
void CloseView();
// The straightened chart Enter would make (640x480 RGBA), or none for corners it refuses.
void ShowViewPreview(const uint8_t* rgba);

// Whether a trace is armed (the next left click on the canvas starts it) or runs.
void ShowTrace(bool armed, bool tracing);
// TABELLE.TMP for the panel's copy and download: as tab-separated lines and as CSV; `present`
// false where the folder has no table the program could read.
void ShowTable(bool present, const std::string& tabs, const std::string& csv);

// A message to the person, by its key in the page's table of texts, with up to two names.
void ShowNotice(const char* key, const std::string& first = "", const std::string& second = "");

}  // namespace web
