#include "front/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string_view>

namespace front {
namespace {

// Without a graphics processor SDL's OpenGL renderer runs on an emulated one, which costs far
// more threads, memory and time than drawing into the window's own pixels.
bool HasGraphicsProcessor() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

// With NumLock off the keypad is a second set of cursor keys, as on a PC keyboard.
SDL_Keycode KeypadAsCursorKey(SDL_Keycode code) {
  if ((SDL_GetModState() & KMOD_NUM) != 0) return code;
  switch (code) {
    case SDLK_KP_8:
      return SDLK_UP;
    case SDLK_KP_2:
      return SDLK_DOWN;
    case SDLK_KP_4:
      return SDLK_LEFT;
    case SDLK_KP_6:
      return SDLK_RIGHT;
    case SDLK_KP_7:
      return SDLK_HOME;
    case SDLK_KP_1:
      return SDLK_END;
    case SDLK_KP_9:
      return SDLK_PAGEUP;
    case SDLK_KP_3:
      return SDLK_PAGEDOWN;
    case SDLK_KP_0:
      return SDLK_INSERT;
    case SDLK_KP_PERIOD:
      return SDLK_DELETE;
    default:
      return code;
  }
}

WindowKey KeyOf(SDL_Keycode keycode) {
  const SDL_Keycode code = KeypadAsCursorKey(keycode);
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return WindowKey::kEnter;
    case SDLK_ESCAPE:
      return WindowKey::kEsc;
    case SDLK_BACKSPACE:
      return WindowKey::kBackspace;
    case SDLK_TAB:
      return WindowKey::kTab;
    case SDLK_UP:
      return WindowKey::kUp;
    case SDLK_DOWN:
      return WindowKey::kDown;
    case SDLK_LEFT:
      return WindowKey::kLeft;
    case SDLK_RIGHT:
      return WindowKey::kRight;
    case SDLK_HOME:
      return WindowKey::kHome;
    case SDLK_END:
      return WindowKey::kEnd;
    case SDLK_PAGEUP:
      return WindowKey::kPgUp;
    case SDLK_PAGEDOWN:
      return WindowKey::kPgDn;
    case SDLK_INSERT:
      return WindowKey::kIns;
    case SDLK_DELETE:
      return WindowKey::kDel;
    case SDLK_LALT:
      return WindowKey::kLeftAlt;
    default:
      break;
  }
  if (code >= SDLK_F1 && code <= SDLK_F12) {
    return static_cast<WindowKey>(static_cast<int>(WindowKey::kF1) + (code - SDLK_F1));
  }
  // Letters and digits keep their keycode, the unshifted character, whatever the layout types.
  if (code >= 0 && code < 128 && std::isalnum(static_cast<int>(code))) {
    return WindowKey::kLetterOrDigit;
  }
  return WindowKey::kOther;
}

int ButtonOf(uint8_t sdl_button) {
  if (sdl_button == SDL_BUTTON_LEFT) return 0;
  if (sdl_button == SDL_BUTTON_RIGHT) return 1;
  return 2;
}

// The window's events as the window sees them; nothing for the ones it has no use for.
std::optional<WindowEvent> Translate(const SDL_Event& sdl) {
  WindowEvent event;
  using Type = WindowEvent::Type;
  switch (sdl.type) {
    case SDL_QUIT:
      event.type = Type::kClose;
      return event;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      event.type = sdl.type == SDL_KEYDOWN ? Type::kKeyDown : Type::kKeyUp;
      event.key = KeyOf(sdl.key.keysym.sym);
      if (event.key == WindowKey::kLetterOrDigit) {
        event.character = static_cast<char>(sdl.key.keysym.sym);
      }
      event.repeat = sdl.key.repeat != 0;
      event.shift = (sdl.key.keysym.mod & KMOD_SHIFT) != 0;
      return event;
    case SDL_TEXTINPUT:
      event.type = Type::kText;
      event.text = sdl.text.text;
      return event;
    case SDL_MOUSEMOTION:
      event.type = Type::kMotion;
      event.x = sdl.motion.x;
      event.y = sdl.motion.y;
      return event;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      event.type = Type::kButton;
      event.button = ButtonOf(sdl.button.button);
      event.down = sdl.type == SDL_MOUSEBUTTONDOWN;
      event.x = sdl.button.x;
      event.y = sdl.button.y;
      return event;
    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          event.type = Type::kClose;
          return event;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          event.type = Type::kResized;
          return event;
        case SDL_WINDOWEVENT_EXPOSED:
          event.type = Type::kExposed;
          return event;
        default:
          return std::nullopt;
      }
    case SDL_DROPFILE: {
      const std::string path = sdl.drop.file != nullptr ? sdl.drop.file : "";
      SDL_free(sdl.drop.file);
      if (path.empty()) return std::nullopt;
      event.type = Type::kDrop;
      event.text = path;
      return event;
    }
    default:
      return std::nullopt;
  }
}

class SdlDisplay : public WindowDisplay {
 public:
  SdlDisplay() = default;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;
  ~SdlDisplay() override {
    SDL_ShowCursor(SDL_ENABLE);
    if (arrow_ != nullptr) SDL_FreeCursor(arrow_);
    for (SDL_Texture* texture : textures_) {
      if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // The desktop's usable bounds, less room for the window's title bar.
  WindowSize Usable() override {
    SDL_Rect usable{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) usable.h -= 48;
    return {usable.w, usable.h};
  }

  bool Create(const std::string& title, int w, int h, bool fullscreen,
              std::string& error) override {
    try {
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
      Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
      if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                 h, flags);
      if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (renderer_ == nullptr) {
        error = SDL_GetError();
        return false;
      }
      SDL_StartTextInput();
      return true;
    } catch (...) {
      return false;
    }
  }

  WindowSize Size() override {
    WindowSize size;
    SDL_GetWindowSize(window_, &size.w, &size.h);
    return size;
  }

  void Resize(int w, int h) override { SDL_SetWindowSize(window_, w, h); }

  void SetTitle(const std::string& utf8) override { SDL_SetWindowTitle(window_, utf8.c_str()); }

  std::optional<WindowEvent> NextEvent(int timeout_ms) override {
    try {
      const Uint64 start = SDL_GetTicks64();
      for (;;) {
        int wait = timeout_ms;
        if (timeout_ms > 0) {
          const Uint64 passed = SDL_GetTicks64() - start;
          wait =
              passed >= static_cast<Uint64>(timeout_ms) ? 0 : timeout_ms - static_cast<int>(passed);
        }
        SDL_Event sdl;
        const int got = wait == 0  ? SDL_PollEvent(&sdl)
                        : wait < 0 ? SDL_WaitEvent(&sdl)
                                   : SDL_WaitEventTimeout(&sdl, wait);
        if (got == 0) return std::nullopt;
        // Events the window has no use for do not end the wait.
        if (auto event = Translate(sdl)) return event;
      }
    } catch (...) {
      return std::nullopt;
    }
  }

  // Keys typed meanwhile were meant for someone else.
  void DiscardKeys() override {
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_KEYDOWN);
    SDL_FlushEvent(SDL_TEXTINPUT);
    SDL_FlushEvent(SDL_TEXTEDITING);
  }

  bool SetArrow(const std::vector<uint32_t>& argb, int w, int h) override {
    if (w <= 0 || h <= 0 || argb.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) {
      return false;
    }
    // SDL only reads the pixels while it makes the cursor.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return false;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, 0, 0);
    SDL_FreeSurface(surface);
    if (cursor == nullptr) return false;  // the arrow made before, if any, stays
    if (arrow_ != nullptr) SDL_FreeCursor(arrow_);
    arrow_ = cursor;
    if (shown_ == CursorShown::kArrow) SDL_SetCursor(arrow_);
    return true;
  }

  void ShowCursor(CursorShown shown) override {
    shown_ = shown;
    SDL_SetCursor(shown == CursorShown::kArrow && arrow_ != nullptr ? arrow_
                                                                    : SDL_GetDefaultCursor());
    SDL_ShowCursor(shown == CursorShown::kHidden ? SDL_DISABLE : SDL_ENABLE);
  }

  void Present(const std::vector<WindowLayer>& layers) override {
    try {
      if (textures_.size() < layers.size()) textures_.resize(layers.size(), nullptr);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      for (size_t i = 0; i < layers.size(); ++i) Show(textures_[i], layers[i]);
      SDL_RenderPresent(renderer_);
    } catch (...) {
      // Nothing shown this time; the next change shows it all again.
    }
  }

  bool SetClipboard(const std::string& utf8) override {
    return SDL_SetClipboardText(utf8.c_str()) == 0;
  }

 private:
  // Copies a layer's frame into a streaming texture of its size (made anew when the size
  // changed) and onto the renderer, whose pixels may be more than the window's units (high
  // DPI).
  void Show(SDL_Texture*& texture, const WindowLayer& layer) {
    if (layer.frame == nullptr) return;
    const hw::Frame& frame = *layer.frame;
    bool made = false;
    int texture_w = 0, texture_h = 0;
    if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &texture_w, &texture_h);
    if (texture == nullptr || texture_w != frame.width || texture_h != frame.height) {
      if (texture != nullptr) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  frame.width, frame.height);
      made = true;
    }
    if (texture == nullptr) return;
    if (made || layer.changed) {
      // Only the rows that changed, where the texture holds the rest already.
      const int top = made ? 0 : std::clamp(layer.changed_top, 0, frame.height);
      const int bottom = made ? frame.height : std::clamp(layer.changed_bottom, top, frame.height);
      const SDL_Rect rows{0, top, frame.width, bottom - top};
      if (rows.h > 0) {
        SDL_UpdateTexture(texture, &rows, frame.rgb.data() + static_cast<size_t>(top) * frame.width,
                          frame.width * 4);
      }
    }
    int window_w = 1, window_h = 1, output_w = 1, output_h = 1;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
    const WindowRect& r = layer.rect;
    const SDL_Rect target{r.x * output_w / window_w, r.y * output_h / window_h,
                          r.w * output_w / window_w, r.h * output_h / window_h};
    SDL_RenderCopy(renderer_, texture, nullptr, &target);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;  // one for each layer
  SDL_Cursor* arrow_ = nullptr;
  CursorShown shown_ = CursorShown::kDesktop;
};

}  // namespace

std::unique_ptr<WindowDisplay> OpenSdlDisplay(std::string& error) {
  if (!HasGraphicsProcessor()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // Where only an X display is named, SDL looks for no other: its Wayland driver would print
  // its own complaint when the X display cannot be reached.
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const char* x_display = SDL_getenv("DISPLAY");
  if ((wayland == nullptr || *wayland == '\0') && x_display != nullptr && *x_display != '\0') {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  // Without a session bus SDL's D-Bus library would start one for this display (dbus-launch),
  // which outlives the program; the window needs none.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto display = std::make_unique<SdlDisplay>();  // from here on it ends SDL again
  // SDL's stand-in drivers show nothing; only a test asks for one by name.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    error = "no display";
    return nullptr;
  }
  return display;
}

}  // namespace front
