#ifdef GRAFMESS_WINDOW
#include "front/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "front/pointer.h"
#include "front/window_drop.h"
#include "hw/cp437.h"
#include "hw/dos_drive.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"

namespace front {
namespace {

// Every mode is shown in the 4:3 shape of a 640x480 screen.
constexpr int kShapeW = 640, kShapeH = 480;
// The window's program time is that of a headless run: one millisecond per poll. So a recorded
// session replays poll for poll. A program that polls faster than real time may run this far
// ahead (a burst of key reads stays fast); beyond it, a poll waits until real time has caught
// up, which is what keeps an idle program from using the processor.
constexpr int64_t kAheadMs = 20;
// Polls with no input in between before the program counts as idle.
constexpr int kIdlePolls = 200;
// An idle program whose screen stays as it is may run this far ahead of real time, so that
// the window wakes a few times a second only. Whatever it draws meanwhile is shown when its
// program time has come; input that arrives meanwhile is taken at once.
constexpr int64_t kIdleAheadMs = 250;
// Until the program first waits, it may run this far ahead: a start that polls while it draws
// (the clock, the keyboard) shows its picture as soon as it is drawn, not when as many
// milliseconds of real time have passed as it polled.
constexpr int64_t kStartAheadMs = 60;
constexpr auto kPumpInterval = std::chrono::milliseconds(1);
constexpr auto kPresentInterval = std::chrono::microseconds(1000000 / 60);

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

std::optional<BiosKey> NamedKeyOf(SDL_Keycode keycode) {
  const char* name = nullptr;
  const SDL_Keycode code = KeypadAsCursorKey(keycode);
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      name = "Enter";
      break;
    case SDLK_ESCAPE:
      name = "Esc";
      break;
    case SDLK_BACKSPACE:
      name = "Backspace";
      break;
    case SDLK_TAB:
      name = "Tab";
      break;
    case SDLK_UP:
      name = "Up";
      break;
    case SDLK_DOWN:
      name = "Down";
      break;
    case SDLK_LEFT:
      name = "Left";
      break;
    case SDLK_RIGHT:
      name = "Right";
      break;
    case SDLK_HOME:
      name = "Home";
      break;
    case SDLK_END:
      name = "End";
      break;
    case SDLK_PAGEUP:
      name = "PgUp";
      break;
    case SDLK_PAGEDOWN:
      name = "PgDn";
      break;
    case SDLK_INSERT:
      name = "Ins";
      break;
    case SDLK_DELETE:
      name = "Del";
      break;
    default:
      if (code >= SDLK_F1 && code <= SDLK_F10) {
        return KeyFromName("F" + std::to_string(code - SDLK_F1 + 1));
      }
      return std::nullopt;
  }
  return KeyFromName(name);
}

// The desktop's usable size, less room for the window's title bar.
SDL_Rect Usable() {
  SDL_Rect usable{0, 0, kShapeW, kShapeH};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) usable.h -= 48;
  return usable;
}

int DefaultScale() {
  const SDL_Rect usable = Usable();
  return std::max(1, std::min(usable.w / kShapeW, usable.h / kShapeH));
}

int ButtonOf(uint8_t sdl_button) {
  if (sdl_button == SDL_BUTTON_LEFT) return 0;
  if (sdl_button == SDL_BUTTON_RIGHT) return 1;
  return -1;  // a script cannot name the middle button
}

}  // namespace

WindowHost::WindowHost(const WindowSettings& settings) : settings_(settings) {
  if (!settings_.record.empty()) recorder_.emplace(settings_.start_seconds);
}

std::unique_ptr<WindowHost> WindowHost::Open(const WindowSettings& settings, std::string& error) {
  std::unique_ptr<WindowHost> host(new WindowHost(settings));
  if (!host->Create(error)) return nullptr;
  return host;
}

bool WindowHost::Create(std::string& error) {
  if (!HasGraphicsProcessor()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // SDL's stand-in drivers show nothing; only a test asks for one by name.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    error = "no display";
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  scale_ = settings_.scale > 0 ? settings_.scale : DefaultScale();
  // The panel is on where the desktop has room for it beside the picture at this scale.
  panel_on_ = settings_.panel.value_or(Usable().w >= (kShapeW + kPanelWidth) * scale_);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int width = kShapeW + (panel_on_ ? kPanelWidth : 0);
  window_ = SDL_CreateWindow("GRAFMESS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width * scale_, kShapeH * scale_, flags);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  MakeCursor();
  SDL_StartTextInput();
  start_ = Clock::now();
  return true;
}

WindowHost::~WindowHost() {
  SDL_ShowCursor(SDL_ENABLE);
  if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
  if (panel_texture_ != nullptr) SDL_DestroyTexture(panel_texture_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

double WindowHost::ElapsedSeconds() {
  return static_cast<double>(polls_) / 1000.0;
}

int64_t WindowHost::RealMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
}

bool WindowHost::WaitForInput(hw::Pc& pc, int64_t ms) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(ms)) == 0) return false;
  Handle(pc, event);
  return true;
}

void WindowHost::Poll(hw::Pc& pc) {
  if (!observing_) {
    pc.SetTextObserver([this](std::string_view cp437) { watch_.TextDrawn(cp437); });
    observing_ = true;
  }
  ++polls_;
  DeliverHeld(pc);
  bool input = false;
  const int64_t ahead_ms = polls_ - RealMs();
  // Real time the program spent without polling (drawing, a companion program) is not made up
  // by racing through its pauses afterwards.
  if (ahead_ms < -kAheadMs) start_ += std::chrono::milliseconds(-ahead_ms - kAheadMs);
  const bool idle = idle_polls_ >= kIdlePolls && !NeedsPresent(pc);
  const int64_t lead = started_ ? kAheadMs : kStartAheadMs;
  bool waited = false;
  if (ahead_ms > (idle ? kIdleAheadMs : lead)) {
    // The program pauses: what it drew shows now, unless it ran further ahead than its lead.
    if (ahead_ms <= lead + 1) Present(pc, When::kChanged);
    // The wait looks at the window's events itself; only what it brings needs a further look.
    waited = true;
    started_ = true;
    input = WaitForInput(pc, ahead_ms);
    // Input ends the idle lead: what the program does about it runs at real time from now on.
    const int64_t still_ahead = polls_ - RealMs();
    if (input && still_ahead > kAheadMs) start_ -= std::chrono::milliseconds(still_ahead);
  }
  const auto now = Clock::now();
  if (input || (!waited && now - last_pump_ >= kPumpInterval)) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      Handle(pc, event);
      input = true;
    }
    last_pump_ = now;
  }
  FlushMove(pc);
  idle_polls_ = input ? 0 : idle_polls_ + 1;
  ShowPointer(pc);
  // A change drawn ahead of real time waits for its moment.
  if (polls_ - RealMs() <= kAheadMs) Present(pc, When::kDue);
}

namespace {

bool IsInput(const SDL_Event& event) {
  switch (event.type) {
    case SDL_TEXTINPUT:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return true;
    default:
      return false;
  }
}

}  // namespace

// A button stays down, and up again, for the shortest click at least, so that two quick clicks
// that arrive in one pump are still seen as two.
bool WindowHost::TooEarly(const SDL_Event& event) const {
  if (event.type != SDL_MOUSEBUTTONUP && event.type != SDL_MOUSEBUTTONDOWN) return false;
  return !click_.Due(event.type == SDL_MOUSEBUTTONDOWN, polls_);
}

void WindowHost::Handle(hw::Pc& pc, const SDL_Event& event) {
  if (IsInput(event) && (!held_.empty() || TooEarly(event))) {
    held_.push_back(event);  // kept in order behind what already waits
    return;
  }
  Deliver(pc, event);
}

void WindowHost::DeliverHeld(hw::Pc& pc) {
  while (!held_.empty()) {
    const SDL_Event& event = held_.front();
    if (TooEarly(event)) return;
    const SDL_Event next = event;
    held_.pop_front();
    Deliver(pc, next);
  }
}

void WindowHost::Deliver(hw::Pc& pc, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw hw::ProgramExit{0};
    case SDL_TEXTINPUT:
      // Alt with a letter arrives as its key; the text the system makes of it is not a key.
      if (!alt_down_) HandleText(pc, event.text.text);
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(pc, event);
      break;
    case SDL_KEYUP:
      if (event.key.keysym.sym == SDLK_LALT) Alt(pc, false);
      break;
    case SDL_MOUSEMOTION:
      MouseAt(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = ButtonOf(event.button.button);
      if (button < 0) break;
      MouseAt(event.button.x, event.button.y);
      FlushMove(pc);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      click_.Changed(down, polls_);
      if (down && button == 0) watch_.LeftPress();
      pc.mouse().HostButton(button, down);
      if (recorder_) recorder_->Button(button, down, ElapsedSeconds());
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw hw::ProgramExit{0};
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) MakeCursor();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        Present(pc, When::kAlways);
      break;
    case SDL_DROPFILE:
      HandleDroppedFile(window_, event, pc.drive().folder());
      break;
    default:
      HandleTitleReset(window_, event);
      break;
  }
}

void WindowHost::HandleKeyDown(hw::Pc& pc, const SDL_Event& event) {
  const SDL_Keycode code = event.key.keysym.sym;
  // The window's own key: the program never sees it, a recording never holds it.
  if (code == SDLK_F12) {
    if (event.key.repeat == 0) TogglePanel();  // a held key toggles once
    return;
  }
  // Only the left Alt is Alt: the right one is AltGr on German keyboards and types @ or {.
  if (code == SDLK_LALT) {
    if (!alt_down_) Alt(pc, true);
    return;
  }
  if (alt_down_ && code >= 0 && code < 128 && std::isalnum(static_cast<int>(code))) {
    if (const auto key = AltKey(static_cast<char>(code))) Key(pc, *key);
    return;
  }
  if (const auto key = NamedKeyOf(code)) Key(pc, *key);
}

void WindowHost::HandleText(hw::Pc& pc, const char* utf8) {
  const std::string_view text(utf8);
  for (size_t pos = 0; pos < text.size();) {
    if (const auto key = KeyFromCharacter(hw::NextUtf8(text, pos))) Key(pc, *key);
  }
}

void WindowHost::Key(hw::Pc& pc, const BiosKey& key) {
  FlushMove(pc);
  if (key.alt) pc.keyboard().SetAlt(true);
  pc.keyboard().Push(key.ascii, key.scan);
  if (key.ascii == '\r') watch_.EnterKey();
  if (recorder_) recorder_->Key(key, ElapsedSeconds());
}

void WindowHost::Alt(hw::Pc& pc, bool down) {
  FlushMove(pc);
  alt_down_ = down;
  pc.keyboard().SetAlt(down);
  if (recorder_) recorder_->Alt(down, ElapsedSeconds());
}

// The picture and, when shown, the panel right of it, at the largest whole scale that fits,
// centred; a window smaller than that shows both at the largest size that keeps their shape.
WindowHost::Rect WindowHost::PictureRect() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const int shape_w = kShapeW + (panel_on_ ? kPanelWidth : 0);
  const int scale = std::min(w / shape_w, h / kShapeH);
  Rect all{0, 0, shape_w * scale, kShapeH * scale};
  if (scale < 1) {
    all.w = std::min(w, h * shape_w / kShapeH);
    all.h = all.w * kShapeH / shape_w;
  }
  all.x = (w - all.w) / 2;
  all.y = (h - all.h) / 2;
  return {all.x, all.y, all.w * kShapeW / shape_w, all.h};
}

WindowHost::Rect WindowHost::PanelRect() const {
  const Rect picture = PictureRect();
  return {picture.x + picture.w, picture.y, picture.w * kPanelWidth / kShapeW, picture.h};
}

// The window keeps its scale where the desktop has room; the panel coming on takes a smaller
// one where it has not, down to the largest size of that shape that fits.
void WindowHost::TogglePanel() {
  int scale = std::max(1, PictureRect().h / kShapeH);
  panel_on_ = !panel_on_;
  panel_content_.reset();
  if (settings_.fullscreen) return;  // the picture and panel share the screen as they fit
  const int shape_w = kShapeW + (panel_on_ ? kPanelWidth : 0);
  if (!panel_on_) {
    // The panel's fit left alone since: the picture gets back the scale it had before.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (fitted_size_ == std::make_pair(w, h)) scale = scale_;
    SDL_SetWindowSize(window_, shape_w * scale, kShapeH * scale);
    return;
  }
  scale_ = scale;
  const int usable_w = Usable().w;
  while (scale > 1 && shape_w * scale > usable_w) --scale;
  const int w = std::min(shape_w * scale, std::max(usable_w, kShapeW));
  fitted_size_ = {w, w * kShapeH / shape_w};
  SDL_SetWindowSize(window_, fitted_size_.first, fitted_size_.second);
}

void WindowHost::MouseAt(int window_x, int window_y) {
  const Rect rect = PictureRect();
  mouse_inside_ = window_x >= rect.x && window_x < rect.x + rect.w && window_y >= rect.y &&
                  window_y < rect.y + rect.h;
  if (rect.w <= 0 || rect.h <= 0) return;
  const int x = std::clamp((window_x - rect.x) * frame_w_ / rect.w, 0, frame_w_ - 1);
  const int y = std::clamp((window_y - rect.y) * frame_h_ / rect.h, 0, frame_h_ - 1);
  if (x != mouse_x_ || y != mouse_y_) pending_move_ = std::make_pair(x, y);
}

void WindowHost::FlushMove(hw::Pc& pc) {
  if (!pending_move_) return;
  mouse_x_ = pending_move_->first;
  mouse_y_ = pending_move_->second;
  pending_move_.reset();
  pc.mouse().HostMove(mouse_x_, mouse_y_);
  if (recorder_) recorder_->Move(mouse_x_, mouse_y_, ElapsedSeconds());
}

// The arrow at the picture's scale, so that it looks as the drawn one does.
void WindowHost::MakeCursor() {
  const int scale = std::max(1, PictureRect().w / kShapeW);
  if (scale == cursor_scale_) return;
  cursor_scale_ = scale;
  std::vector<uint32_t> image = PointerImage(scale);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      image.data(), kPointerWidth * scale, kPointerHeight * scale, 32, kPointerWidth * scale * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, 0, 0);
  SDL_FreeSurface(surface);
  if (cursor == nullptr) return;  // the pointer is drawn into the picture instead
  if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
  cursor_ = cursor;
  if (pointer_shown_ == PointerShown::kCursor) SDL_SetCursor(cursor_);
}

// The program's pointer is the person's mouse while it stands where the mouse last put it;
// moved by the program (a keyboard-driven crosshair, a limited range) it is drawn where the
// program has it. Outside the picture the desktop's own cursor shows.
void WindowHost::ShowPointer(hw::Pc& pc) {
  const hw::MouseDriver& mouse = pc.mouse();
  const bool at_mouse = mouse.x() == mouse_x_ && mouse.y() == mouse_y_;
  PointerShown shown = PointerShown::kNone;
  if (mouse.pointer_visible()) {
    shown = at_mouse && cursor_ != nullptr ? PointerShown::kCursor : PointerShown::kDrawn;
  }
  const bool desktop_cursor = !mouse_inside_;
  const bool cursor_on = desktop_cursor || shown == PointerShown::kCursor;
  if (shown != pointer_shown_ || desktop_cursor != desktop_cursor_) {
    SDL_SetCursor(desktop_cursor || cursor_ == nullptr ? SDL_GetDefaultCursor() : cursor_);
    SDL_ShowCursor(cursor_on ? SDL_ENABLE : SDL_DISABLE);
    desktop_cursor_ = desktop_cursor;
  }
  pointer_shown_ = shown;
}

bool WindowHost::PanelNeedsDrawing(hw::Pc& pc) const {
  if (!panel_on_) return false;
  return !panel_content_ || watch_.changed(pc) || panel_content_->x != pc.mouse().x() ||
         panel_content_->y != pc.mouse().y();
}

std::optional<std::pair<int, int>> WindowHost::DrawnPointer(hw::Pc& pc) const {
  if (pointer_shown_ != PointerShown::kDrawn) return std::nullopt;
  return std::make_pair(pc.mouse().x(), pc.mouse().y());
}

bool WindowHost::NeedsPresent(hw::Pc& pc) const {
  if (presented_changes_ != pc.display_changes() || PanelNeedsDrawing(pc)) return true;
  return DrawnPointer(pc) != presented_drawn_;
}

void WindowHost::Present(hw::Pc& pc, When when) {
  const auto now = Clock::now();
  const bool force = when == When::kAlways;
  if (!force && !NeedsPresent(pc)) return;
  if (when == When::kDue && now - last_present_ < kPresentInterval) return;
  last_present_ = now;
  ++presents_;
  const bool screen_changed = presented_changes_ != pc.display_changes();
  if (screen_changed || force) pc.Render(screen_);
  presented_changes_ = pc.display_changes();
  const std::optional<std::pair<int, int>> drawn = DrawnPointer(pc);
  // The picture's texture is filled anew only when the picture changed: a pointer that moves
  // over a still picture changes the panel alone.
  const bool picture_changed = screen_changed || force || drawn != presented_drawn_;
  presented_drawn_ = drawn;
  if (picture_changed) {
    frame_ = screen_;
    frame_w_ = frame_.width;
    frame_h_ = frame_.height;
    if (drawn) DrawPointer(frame_, drawn->first, drawn->second);
  }
  bool panel_changed = false;
  if (panel_on_) {
    PanelContent content = watch_.Content(pc, screen_changed || !panel_content_);
    if (screen_changed || force || content != panel_content_) {
      DrawPanel(content, screen_, panel_frame_);
      panel_content_ = std::move(content);
      panel_changed = true;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  UploadPicture(picture_changed);
  if (panel_on_) UploadPanel(panel_changed);
  SDL_RenderPresent(renderer_);
}

namespace {

// Copies a frame into a streaming texture of its size (made anew when the size changed) and
// onto the renderer at a rectangle in window units; the renderer may have more pixels (high
// DPI).
void Show(SDL_Renderer* renderer, SDL_Window* window, SDL_Texture*& texture, const hw::Frame& frame,
          bool changed, int x, int y, int w, int h) {
  int texture_w = 0, texture_h = 0;
  if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &texture_w, &texture_h);
  if (texture == nullptr || texture_w != frame.width || texture_h != frame.height) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                frame.width, frame.height);
    changed = true;
  }
  if (texture == nullptr) return;
  if (changed) SDL_UpdateTexture(texture, nullptr, frame.rgb.data(), frame.width * 4);
  int window_w = 1, window_h = 1, output_w = 1, output_h = 1;
  SDL_GetWindowSize(window, &window_w, &window_h);
  SDL_GetRendererOutputSize(renderer, &output_w, &output_h);
  const SDL_Rect target{x * output_w / window_w, y * output_h / window_h, w * output_w / window_w,
                        h * output_h / window_h};
  SDL_RenderCopy(renderer, texture, nullptr, &target);
}

}  // namespace

void WindowHost::UploadPicture(bool changed) {
  const Rect rect = PictureRect();
  Show(renderer_, window_, texture_, frame_, changed, rect.x, rect.y, rect.w, rect.h);
}

void WindowHost::UploadPanel(bool changed) {
  const Rect rect = PanelRect();
  Show(renderer_, window_, panel_texture_, panel_frame_, changed, rect.x, rect.y, rect.w, rect.h);
}

void WindowHost::ProgramStarting(hw::Pc& pc) {
  watch_.SetCompanionRunning(true);
  Present(pc, When::kAlways);
}

void WindowHost::ProgramEnded(hw::Pc& pc) {
  // Keys typed while the companion program ran were meant for it, not for the menu.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_KEYDOWN);
  SDL_FlushEvent(SDL_TEXTINPUT);
  SDL_FlushEvent(SDL_TEXTEDITING);
  watch_.SetCompanionRunning(false);
  Present(pc, When::kAlways);
}

void WindowHost::WaitForDismiss(hw::Pc& pc) {
  Present(pc, When::kAlways);
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) return;
    switch (event.type) {
      case SDL_KEYDOWN:
        if (event.key.keysym.sym != SDLK_F12) return;
        if (event.key.repeat == 0) TogglePanel();
        Present(pc, When::kAlways);
        break;
      case SDL_QUIT:
      case SDL_MOUSEBUTTONDOWN:
        return;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return;
        Present(pc, When::kAlways);
        break;
      default:
        break;
    }
  }
}

bool WindowHost::FinishRecording() {
  if (!recorder_) return true;
  const std::string text = recorder_->Finish(ElapsedSeconds());
  std::ofstream out(settings_.record, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "grafmess: cannot write " << settings_.record << "\n";
    return false;
  }
  return true;
}

}  // namespace front
#endif
