// The module's one entry point. No exception leaves the module: the program that loads it
// has a C++ runtime of its own, so each call is caught here.
#include <exception>
#include <memory>

#include "front/x11/display.h"

namespace front::x11 {
namespace {

// Wraps an X11Display and forwards each call to it, turning whatever is thrown into a plain return
// value. A call with a result goes through TryOr with a fallback, one without goes through Try,
// and Create catches for itself because it also has a reason to report. Size goes straight
// through, as it only hands back a stored value.
class Guarded final : public WindowDisplay {
 public:
  explicit Guarded(std::unique_ptr<X11Display> display) : display_(std::move(display)) {}

  WindowSize Usable() override {
    // When the usable area can't be had, the caller still gets a size it can open a window with.
    return TryOr([&] { return display_->Usable(); }, WindowSize{640, 480});
  }
  bool Create(const std::string& title, int w, int h, bool fullscreen,
              std::string& error) override {
    try {
      return display_->Create(title, w, h, fullscreen, error);
    } catch (const std::exception& failure) {
      error = failure.what();
    } catch (...) {
      error = "the window could not be made";
    }
    return false;
  }
  WindowSize Size() override { return display_->Size(); }
  void Resize(int w, int h) override {
    Try([&] { display_->Resize(w, h); });
  }
  void SetTitle(const std::string& utf8) override {
    Try([&] { display_->SetTitle(utf8); });
  }
  std::optional<WindowEvent> NextEvent(int timeout_ms) override {
    return TryOr([&] { return display_->NextEvent(timeout_ms); }, std::optional<WindowEvent>());
  }
  void DiscardKeys() override {
    Try([&] { display_->DiscardKeys(); });
  }
  bool SetArrow(const std::vector<uint32_t>& argb, int w, int h) override {
    return TryOr([&] { return display_->SetArrow(argb, w, h); }, false);
  }
  void ShowCursor(CursorShown shown) override {
    Try([&] { display_->ShowCursor(shown); });
  }
  void Present(const std::vector<WindowLayer>& layers) override {
    Try([&] { display_->Present(layers); });
  }
  bool SetClipboard(const std::string& utf8) override {
    return TryOr([&] { return display_->SetClipboard(utf8); }, false);
  }

 private:
  // Result is deduced from both the fallback and the return type follows it, so NextEvent passes a
  // typed empty optional: a bare std::nullopt would make the return type nullopt_t, to which an
  // event doesn't convert.
  template <typename Call, typename Result>
  static Result TryOr(Call call, Result otherwise) noexcept {
    try {
      return call();
    } catch (...) {
      return otherwise;
    }
  }
  template <typename Call>
  static void Try(Call call) noexcept {
    try {
      call();
    } catch (...) {
      // What failed is left undone; the next call starts afresh.
    }
  }

  std::unique_ptr<X11Display> display_;
};

}  // namespace
}  // namespace front::x11

// The caller owns the object returned. On nullptr the reason is in `error`, put there by Open or
// by the handlers below.
extern "C" __attribute__((visibility("default"))) front::WindowDisplay* grafmess_open_display(
    std::string& error) {
  try {
    std::unique_ptr<front::x11::X11Display> display = front::x11::X11Display::Open(error);
    if (display == nullptr) return nullptr;
    return new front::x11::Guarded(std::move(display));
  } catch (const std::exception& failure) {
    error = failure.what();
  } catch (...) {
    error = "the X display could not be opened";
  }
  return nullptr;
}
