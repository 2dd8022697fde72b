#ifdef GRAFMESS_WINDOW
#include "front/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <thread>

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
constexpr auto kPumpInterval = std::chrono::milliseconds(1);
constexpr auto kPresentInterval = std::chrono::microseconds(1000000 / 60);
// An idle program draws little if anything (a blinking cursor): looking at its screen ten
// times a second keeps the idle cost small.
constexpr auto kIdlePresentInterval = std::chrono::milliseconds(100);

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

int DefaultScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  // Leave room for the window's title bar.
  return std::max(1, std::min(usable.w / kShapeW, (usable.h - 48) / kShapeH));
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
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  const int scale = settings_.scale > 0 ? settings_.scale : DefaultScale();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("GRAFMESS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kShapeW * scale, kShapeH * scale, flags);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  SDL_StartTextInput();
  start_ = Clock::now();
  return true;
}

WindowHost::~WindowHost() {
  SDL_ShowCursor(SDL_ENABLE);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

double WindowHost::ElapsedSeconds() {
  return static_cast<double>(polls_) / 1000.0;
}

void WindowHost::Poll(hw::Pc& pc) {
  ++polls_;
  DeliverHeld(pc);
  bool input = false;
  SDL_Event event;
  const auto real_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
  const int64_t ahead_ms = polls_ - static_cast<int64_t>(real_ms);
  // Real time the program spent without polling (drawing, a companion program) is not made up
  // by racing through its pauses afterwards.
  if (ahead_ms < -kAheadMs) start_ += std::chrono::milliseconds(-ahead_ms - kAheadMs);
  bool waited = false;
  if (ahead_ms > kAheadMs) {
    Present(pc, false);
    // The wait looks at the window's events itself; only what it brings needs a further look.
    waited = true;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(ahead_ms)) != 0) {
      Handle(pc, event);
      input = true;
    }
  }
  const auto now = Clock::now();
  if (input || (!waited && now - last_pump_ >= kPumpInterval)) {
    while (SDL_PollEvent(&event) != 0) {
      Handle(pc, event);
      input = true;
    }
    last_pump_ = now;
  }
  FlushMove(pc);
  idle_polls_ = input ? 0 : idle_polls_ + 1;
  Present(pc, false);
}

namespace {

// A button is down for this many polls (milliseconds of program time) at least, as a script's
// click is, so that every loop of the program that watches the mouse sees it.
constexpr int64_t kShortestClickPolls = 50;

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
  if (event.type == SDL_MOUSEBUTTONUP) return polls_ - button_down_poll_ < kShortestClickPolls;
  if (event.type == SDL_MOUSEBUTTONDOWN) return polls_ - button_up_poll_ < kShortestClickPolls;
  return false;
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
      (down ? button_down_poll_ : button_up_poll_) = polls_;
      pc.mouse().HostButton(button, down);
      if (recorder_) recorder_->Button(button, down, ElapsedSeconds());
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw hw::ProgramExit{0};
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        Present(pc, true);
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
  if (recorder_) recorder_->Key(key, ElapsedSeconds());
}

void WindowHost::Alt(hw::Pc& pc, bool down) {
  FlushMove(pc);
  alt_down_ = down;
  pc.keyboard().SetAlt(down);
  if (recorder_) recorder_->Alt(down, ElapsedSeconds());
}

WindowHost::Rect WindowHost::PictureRect() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const int scale = std::min(w / kShapeW, h / kShapeH);
  Rect rect{0, 0, kShapeW * scale, kShapeH * scale};
  if (scale < 1) {  // smaller than one screen: the largest 4:3 shape that fits
    rect.w = std::min(w, h * kShapeW / kShapeH);
    rect.h = rect.w * kShapeH / kShapeW;
  }
  rect.x = (w - rect.w) / 2;
  rect.y = (h - rect.h) / 2;
  return rect;
}

void WindowHost::MouseAt(int window_x, int window_y) {
  const Rect rect = PictureRect();
  const bool inside = window_x >= rect.x && window_x < rect.x + rect.w && window_y >= rect.y &&
                      window_y < rect.y + rect.h;
  SDL_ShowCursor(inside ? SDL_DISABLE : SDL_ENABLE);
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

void WindowHost::Present(hw::Pc& pc, bool force) {
  const auto now = Clock::now();
  const auto interval = idle_polls_ >= kIdlePolls ? kIdlePresentInterval : kPresentInterval;
  if (!force && now - last_present_ < std::chrono::duration_cast<Clock::duration>(interval)) {
    return;
  }
  last_present_ = now;
  pc.Render(frame_);
  frame_w_ = frame_.width;
  frame_h_ = frame_.height;
  const bool pointer = pc.mouse().pointer_visible();
  const bool same =
      frame_.width == presented_.width && frame_.height == presented_.height &&
      frame_.rgb == presented_.rgb && pointer == presented_pointer_ &&
      (!pointer || (pc.mouse().x() == presented_x_ && pc.mouse().y() == presented_y_));
  if (same && !force) return;
  presented_ = frame_;
  presented_pointer_ = pointer;
  presented_x_ = pc.mouse().x();
  presented_y_ = pc.mouse().y();
  if (texture_ == nullptr || texture_w_ != frame_.width || texture_h_ != frame_.height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 frame_.width, frame_.height);
    texture_w_ = frame_.width;
    texture_h_ = frame_.height;
  }
  if (texture_ == nullptr) return;
  if (pointer) DrawPointer(frame_, presented_x_, presented_y_);
  SDL_UpdateTexture(texture_, nullptr, frame_.rgb.data(), frame_.width * 4);
  // The picture rectangle is in window units; the renderer may have more pixels (high DPI).
  int window_w = 1, window_h = 1, output_w = 1, output_h = 1;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
  const Rect rect = PictureRect();
  const SDL_Rect target{rect.x * output_w / window_w, rect.y * output_h / window_h,
                        rect.w * output_w / window_w, rect.h * output_h / window_h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void WindowHost::ProgramStarting(hw::Pc& pc) {
  Present(pc, true);
}

void WindowHost::ProgramEnded(hw::Pc& pc) {
  // Keys typed while the companion program ran were meant for it, not for the menu.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_KEYDOWN);
  SDL_FlushEvent(SDL_TEXTINPUT);
  SDL_FlushEvent(SDL_TEXTEDITING);
  Present(pc, true);
}

void WindowHost::WaitForDismiss(hw::Pc& pc) {
  Present(pc, true);
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100) == 0) continue;
    switch (event.type) {
      case SDL_QUIT:
      case SDL_KEYDOWN:
      case SDL_MOUSEBUTTONDOWN:
        return;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return;
        Present(pc, true);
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
