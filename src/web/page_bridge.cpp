/*
 * Carries input, files, pictures and messages between the C++ program and the page's JavaScript.
 * The EM_JS functions run in the page and reach C++ buffers through the WebAssembly heap; the
 * functions of `web` below them supply those buffers and convert the results to C++ types. Data of
 * unknown size takes two calls: the first looks at the head of a queue and reports the size, the
 * second removes the entry and fills the buffer made for it. Both run without giving up control,
 * so the page cannot change the queue in between. Control goes back to the page's event loop in
 * the sleep, so a loop waiting for input has to sleep.
 */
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
  HEAP32[(fields >> 2) + 5] = event.repeat ? 1 : 0;
  stringToUTF8(event.key || "", key, key_size);
  return 1;
});

// Answers 0 when the time ran out and 1 when the page called `wake`. Both ends clear `wake`, so a
// call cannot reach a finished sleep, and an early end also stops the timer, which would otherwise
// clear the `wake` of the next sleep.
EM_ASYNC_JS(int, grafmess_sleep, (double ms), {
  return await new Promise((resolve) => {
    const page = Module.grafmessPage;
    const timer = setTimeout(() => { page.wake = null; resolve(0); }, ms);
    page.wake = () => { clearTimeout(timer); page.wake = null; resolve(1); };
  });
});

// `subarray` is a view of the heap, not a copy: the page has to draw or copy the pixels before
// this returns, as C++ may then reuse the buffer.
EM_JS(void, grafmess_show_screen, (const uint8_t* rgba, int width, int height), {
  Module.grafmessPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, grafmess_show_folder, (const char* listing), {
  Module.grafmessPage.showFolder(UTF8ToString(listing));
});

// An empty file has the size 0, so an empty queue needs the answer -1.
EM_JS(double, grafmess_next_upload_size, (), {
  const upload = Module.grafmessPage.uploads[0];
  return upload ? upload.bytes.length : -1;
});

// To be called after grafmess_next_upload_size found an entry, with room for that many bytes.
// `size` limits the name, its closing zero included.
EM_JS(void, grafmess_take_upload, (uint8_t* bytes, char* name, int size), {
  const upload = Module.grafmessPage.uploads.shift();
  HEAPU8.set(upload.bytes, bytes);
  stringToUTF8(upload.name, name, size);
});

// Reading the request also resets it, so one request is answered once.
EM_JS(int, grafmess_take_clear_request, (), {
  const asked = Module.grafmessPage.clearRequested;
  Module.grafmessPage.clearRequested = false;
  return asked ? 1 : 0;
});

EM_JS(void, grafmess_show_program_ended, (int ended), {
  Module.grafmessPage.programEnded(ended != 0);
});

EM_JS(int, grafmess_text_log_wanted, (), { return Module.grafmessPage.textLog ? 1 : 0; });

// Leaves the entry in the queue; grafmess_take_pixels removes it.
EM_JS(int, grafmess_next_pixels, (int* size), {
  const pixels = Module.grafmessPage.pixels[0];
  if (!pixels) return 0;
  HEAP32[(size >> 2) + 0] = pixels.width;
  HEAP32[(size >> 2) + 1] = pixels.height;
  return 1;
});

// The page's `rgb` must hold width * height * 3 bytes, the room TakePagePixels makes for it.
EM_JS(void, grafmess_take_pixels, (uint8_t* rgb, char* name, int size), {
  const pixels = Module.grafmessPage.pixels.shift();
  HEAPU8.set(pixels.rgb, rgb);
  stringToUTF8(pixels.name, name, size);
});

// Everything numeric travels as doubles so that positions keep their fractions; hence the shift by
// 3 (8 bytes) where the int fields above use 2.
EM_JS(int, grafmess_take_view_event, (double* numbers, char* key, int key_size), {
  const event = Module.grafmessPage.viewEvents.shift();
  if (!event) return 0;
  HEAPF64[(numbers >> 3) + 0] = event.kind;
  HEAPF64[(numbers >> 3) + 1] = event.shift ? 1 : 0;
  HEAPF64[(numbers >> 3) + 2] = event.x || 0;
  HEAPF64[(numbers >> 3) + 3] = event.y || 0;
  stringToUTF8(event.key || "", key, key_size);
  return 1;
});

// `slice` copies the pixels, so the page can keep the image after the caller's buffer is gone;
// PageImport::Open passes a local one.
EM_JS(void, grafmess_show_view_image, (const uint8_t* rgba, int width, int height, int factor,
                                       double origin_x, double origin_y, double image_width,
                                       double image_height), {
  Module.grafmessPage.viewImage(HEAPU8.slice(rgba, rgba + width * height * 4), width, height,
                                { factor, originX: origin_x, originY: origin_y,
                                  width: image_width, height: image_height });
});

// The numbers are copied into plain arrays, since both pointers lead to arrays on the caller's
// stack.
EM_JS(void, grafmess_show_view_state, (const double* fit, const double* handles, int active), {
  Module.grafmessPage.viewState(Array.from(HEAPF64.subarray(fit >> 3, (fit >> 3) + 3)),
                                Array.from(HEAPF64.subarray(handles >> 3, (handles >> 3) + 8)),
                                active);
});

EM_JS(void, grafmess_close_view, (), { Module.grafmessPage.closeView(); });

// A null pointer becomes a JavaScript null, which means no preview. Otherwise exactly 640 * 480 *
// 4 = 1228800 bytes are read, whatever the caller allocated.
EM_JS(void, grafmess_show_view_preview, (const uint8_t* rgba), {
  Module.grafmessPage.viewPreview(rgba ? HEAPU8.slice(rgba, rgba + 640 * 480 * 4) : null);
});

EM_JS(void, grafmess_show_trace, (int armed, int tracing), {
  Module.grafmessPage.traceState(armed != 0, tracing != 0);
});

// The texts are read just when `present` is set; otherwise the page gets null.
EM_JS(void, grafmess_show_table, (int present, const char* tabs, const char* csv), {
  Module.grafmessPage.table(present ? { tabs: UTF8ToString(tabs), csv: UTF8ToString(csv) }
                                    : null);
});

EM_JS(void, grafmess_show_notice, (const char* key, const char* first, const char* second), {
  Module.grafmessPage.notice(UTF8ToString(key), UTF8ToString(first), UTF8ToString(second));
});
// clang-format on

namespace web {
namespace {
// Room for a file name in UTF-8 with its closing zero; a longer name arrives cut.
constexpr int kTextSize = 1024;
}

bool TakePageEvent(PageEvent& event) {
  // The order of the fields is that of grafmess_take_event: kind, x, y, button, down, repeat. Both
  // sides must change together.
  std::array<int, 6> fields{};
  std::array<char, 64> key{};
  if (grafmess_take_event(fields.data(), key.data(), static_cast<int>(key.size())) == 0) {
    return false;
  }
  event.kind = static_cast<PageEvent::Kind>(fields[0]);
  event.x = fields[1];
  event.y = fields[2];
  event.button = fields[3];
  event.down = fields[4] != 0;
  event.repeat = fields[5] != 0;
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

// With no file waiting, `bytes` and `name` keep what they held.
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

bool TakePagePixels(PagePixels& pixels) {
  std::array<int, 2> size{};
  if (grafmess_next_pixels(size.data()) == 0) return false;
  pixels.width = size[0];
  pixels.height = size[1];
  // Three bytes a pixel without padding: 100 x 50 pixels need 15000 bytes. The factors are widened
  // before they are multiplied.
  pixels.rgb.resize(static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * 3);
  std::array<char, kTextSize> name{};
  grafmess_take_pixels(pixels.rgb.data(), name.data(), kTextSize);
  pixels.name = name.data();
  return true;
}

bool TakeViewEvent(ViewEvent& event) {
  // Kind, shift, x and y, in the order grafmess_take_view_event writes them.
  std::array<double, 4> numbers{};
  std::array<char, 16> key{};
  if (grafmess_take_view_event(numbers.data(), key.data(), static_cast<int>(key.size())) == 0) {
    return false;
  }
  event.kind = static_cast<ViewEvent::Kind>(static_cast<int>(numbers[0]));
  event.shift = numbers[1] != 0;
  event.x = numbers[2];
  event.y = numbers[3];
  event.key = key.data();
  return true;
}

void ShowViewImage(const ViewImage& image) {
  grafmess_show_view_image(image.rgba, image.width, image.height, image.factor, image.origin_x,
                           image.origin_y, image.image_width, image.image_height);
}

void ShowViewState(const double fit[3], const double handles[8], int active) {
  grafmess_show_view_state(fit, handles, active);
}

void CloseView() {
  grafmess_close_view();
}

void ShowViewPreview(const uint8_t* rgba) {
  grafmess_show_view_preview(rgba);
}

void ShowTrace(bool armed, bool tracing) {
  grafmess_show_trace(armed ? 1 : 0, tracing ? 1 : 0);
}

void ShowTable(bool present, const std::string& tabs, const std::string& csv) {
  grafmess_show_table(present ? 1 : 0, tabs.c_str(), csv.c_str());
}

void ShowNotice(const char* key, const std::string& first, const std::string& second) {
  grafmess_show_notice(key, first.c_str(), second.c_str());
}

}  // namespace web
