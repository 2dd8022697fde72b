#include "web/page_bridge.h"

#include <emscripten.h>

#include <array>

// The page's side lives in Module.grafmessPage (site/page.js). The bodies below are JavaScript,
// which the C++ formatter would break.
// clang-format off

EM_JS(int, grafmess_take_event, (int* fields, char* key, int key_size), {
  const event = Module.grafmessPage.events.shift();
  if (!event) return 0;
  HEAP32[(fields >> 2) + 0] = event.kind;
  HEAP32[(fields >> 2) + 1] = event.x || 0;
  HEAP32[(fields >> 2) + 2] = event.y || 0;
  HEAP32[(fields >> 2) + 3] = event.button || 0;
  HEAP32[(fields >> 2) + 4] = event.down ? 1 : 0;
  stringToUTF8(event.key || "", key, key_size);
  return 1;
});

EM_ASYNC_JS(int, grafmess_sleep, (double ms), {
  return await new Promise((resolve) => {
    const page = Module.grafmessPage;
    const timer = setTimeout(() => { page.wake = null; resolve(0); }, ms);
    page.wake = () => { clearTimeout(timer); page.wake = null; resolve(1); };
  });
});

EM_JS(void, grafmess_show_screen, (const uint8_t* rgba, int width, int height), {
  Module.grafmessPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, grafmess_show_folder, (const char* listing), {
  Module.grafmessPage.showFolder(UTF8ToString(listing));
});

EM_JS(double, grafmess_next_upload_size, (), {
  const upload = Module.grafmessPage.uploads[0];
  return upload ? upload.bytes.length : -1;
});

EM_JS(void, grafmess_take_upload, (uint8_t* bytes, char* name, int size), {
  const upload = Module.grafmessPage.uploads.shift();
  HEAPU8.set(upload.bytes, bytes);
  stringToUTF8(upload.name, name, size);
});

EM_JS(int, grafmess_take_clear_request, (), {
  const asked = Module.grafmessPage.clearRequested;
  Module.grafmessPage.clearRequested = false;
  return asked ? 1 : 0;
});

EM_JS(void, grafmess_show_program_ended, (int ended), {
  Module.grafmessPage.programEnded(ended != 0);
});

EM_JS(int, grafmess_text_log_wanted, (), { return Module.grafmessPage.textLog ? 1 : 0; });
// clang-format on

namespace web {
namespace {
constexpr int kTextSize = 1024;
}

bool TakePageEvent(PageEvent& event) {
  std::array<int, 5> fields{};
  std::array<char, 64> key{};
  if (grafmess_take_event(fields.data(), key.data(), static_cast<int>(key.size())) == 0) {
    return false;
  }
  event.kind = static_cast<PageEvent::Kind>(fields[0]);
  event.x = fields[1];
  event.y = fields[2];
  event.button = fields[3];
  event.down = fields[4] != 0;
  event.key = key.data();
  return true;
}

bool SleepInPage(double ms) {
  return grafmess_sleep(ms) != 0;
}

void ShowScreen(const uint8_t* rgba, int width, int height) {
  grafmess_show_screen(rgba, width, height);
}

void ShowFolder(const std::string& listing) {
  grafmess_show_folder(listing.c_str());
}

bool TakeUpload(std::vector<uint8_t>& bytes, std::string& name) {
  const double size = grafmess_next_upload_size();
  if (size < 0) return false;
  bytes.resize(static_cast<size_t>(size));
  std::array<char, kTextSize> name_text{};
  grafmess_take_upload(bytes.data(), name_text.data(), kTextSize);
  name = name_text.data();
  return true;
}

bool TakeClearRequest() {
  return grafmess_take_clear_request() != 0;
}

void ShowProgramEnded(bool ended) {
  grafmess_show_program_ended(ended ? 1 : 0);
}

bool TextLogWanted() {
  return grafmess_text_log_wanted() != 0;
}

}  // namespace web
