#include "front/window_host.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "front/import_command.h"
#include "front/pointer.h"
#include "hw/cp437.h"
#include "hw/dos_drive.h"
#include "hw/key_codes.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"
#include "status/status.h"

namespace front {
namespace {

// Every mode is shown in the 4:3 shape of a 640x480 screen.
constexpr int kShapeW = 640, kShapeH = 480;
constexpr int64_t kAheadMs = ProgramClock::kAheadMs;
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

// The panel beside the picture may be drawn smaller than the picture, so that a desktop with
// room for the panel at a smaller scale only does not make the chart smaller.
struct SideBySide {
  int picture = 1, panel = 1;  // whole scales, the panel's no larger than the picture's
};

// The panel's scale beside the picture at `picture_scale` within `width`; 0 where it has no
// room even at scale 1.
int PanelScaleBeside(int picture_scale, int width) {
  const int room = width - kShapeW * picture_scale;
  return room < kPanelWidth ? 0 : std::min(picture_scale, room / kPanelWidth);
}

// The largest picture scale with the panel beside it at a scale of its own in w x h.
std::optional<SideBySide> FitSideBySide(int w, int h) {
  for (int picture = h / kShapeH; picture >= 1; --picture) {
    if (const int panel = PanelScaleBeside(picture, w); panel > 0)
      return SideBySide{picture, panel};
  }
  return std::nullopt;
}

}  // namespace

WindowHost::WindowHost(std::unique_ptr<WindowDisplay> display, const WindowSettings& settings)
    : display_(std::move(display)), settings_(settings) {
  if (!settings_.record.empty()) {
    recorder_.emplace(settings_.start_seconds);
    input_.Record(&*recorder_);
  }
}

std::unique_ptr<WindowHost> WindowHost::Open(std::unique_ptr<WindowDisplay> display,
                                             const WindowSettings& settings, std::string& error) {
  std::unique_ptr<WindowHost> host(new WindowHost(std::move(display), settings));
  if (!host->Create(error)) return nullptr;
  return host;
}

bool WindowHost::Create(std::string& error) {
  const WindowSize usable = display_->Usable();
  const auto fitting_scale = [&](int shape_w) {
    return std::max(1, std::min(usable.w / shape_w, usable.h / kShapeH));
  };
  scale_ = settings_.scale > 0 ? settings_.scale : fitting_scale(kShapeW);
  // The panel is on where the desktop has room for it beside the picture at this scale.
  panel_on_ = settings_.panel.value_or(usable.w >= (kShapeW + kPanelWidth) * scale_);
  int width = kShapeW * scale_;
  if (panel_on_) {
    if (const int panel_scale = PanelScaleBeside(scale_, usable.w); panel_scale > 0) {
      width += kPanelWidth * panel_scale;
    } else {
      // A panel asked for takes a smaller scale where the desktop has no room for both.
      if (settings_.scale == 0) scale_ = fitting_scale(kShapeW + kPanelWidth);
      width = (kShapeW + kPanelWidth) * scale_;
    }
  }
  if (!display_->Create(kWindowTitle, width, kShapeH * scale_, settings_.fullscreen, error)) {
    return false;
  }
  MakeCursor();
  epoch_ = Clock::now();
  input_.Start(0);
  return true;
}

double WindowHost::ElapsedSeconds() {
  return input_.clock().seconds();
}

int64_t WindowHost::RealMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - epoch_).count();
}

std::optional<WindowEvent> WindowHost::NextEvent(int timeout_ms) {
  // Work of the corner view under way is looked at often, so that its end shows soon.
  constexpr int kWorkLookMs = 20;
  if (corner_ && corner_->busy()) {
    timeout_ms = timeout_ms < 0 ? kWorkLookMs : std::min(timeout_ms, kWorkLookMs);
  }
  auto event = display_->NextEvent(drop_title_.WaitMs(timeout_ms, Clock::now()));
  drop_title_.Check(*display_, Clock::now());
  return event;
}

bool WindowHost::WaitForInput(hw::Pc& pc, int64_t ms) {
  const auto event = NextEvent(static_cast<int>(ms));
  if (!event) return false;
  Handle(pc, *event);
  return true;
}

void WindowHost::Poll(hw::Pc& pc) {
  // The program runs by now: the image comes in as a drop in its first moment would.
  if (!opened_) {
    opened_ = true;
    if (!settings_.open.empty()) Drop(pc, settings_.open);
  }
  ProgramClock& clock = input_.clock();
  // Real time counts in whole milliseconds here, so program time is ahead by whole ones.
  auto ahead_ms = static_cast<int64_t>(clock.Poll(static_cast<double>(RealMs())));
  trace_picture_.Watch(pc);
  input_.DeliverHeld(pc);
  if (corner_) PollCorner(pc);
  if (choice_) ChoosePicture(pc);
  if (trace_) {
    PollTrace(pc);
    // A trace that just ended left program time caught up with real time.
    if (!trace_) ahead_ms = 0;
  }
  bool input = false;
  const bool idle = clock.idle() && !NeedsPresent(pc);
  const int64_t lead = started_ ? kAheadMs : kStartAheadMs;
  bool waited = false;
  // A trace's clicks come as fast as the program takes them: its time is not held meanwhile.
  if (!trace_ && ahead_ms > (idle ? kIdleAheadMs : lead)) {
    // The program pauses: what it drew shows now, unless it ran further ahead than its lead.
    if (ahead_ms <= lead + 1) Present(pc, When::kChanged);
    // The wait looks at the window's events itself; only what it brings needs a further look.
    waited = true;
    started_ = true;
    input = WaitForInput(pc, ahead_ms);
    // Input ends the idle lead.
    const auto real_ms = static_cast<double>(RealMs());
    if (input && clock.Ahead(real_ms) > kAheadMs) clock.CatchUp(real_ms);
  }
  const auto now = Clock::now();
  if (input || (!waited && now - last_pump_ >= kPumpInterval)) {
    while (const auto event = NextEvent(0)) {
      Handle(pc, *event);
      input = true;
    }
    last_pump_ = now;
  }
  input_.FlushMove(pc);
  clock.Polled(input);
  ShowPointer(pc);
  // A change drawn ahead of real time waits for its moment.
  if (trace_ || clock.Ahead(static_cast<double>(RealMs())) <= kAheadMs) Present(pc, When::kDue);
}

void WindowHost::Handle(hw::Pc& pc, const WindowEvent& event) {
  using Type = WindowEvent::Type;
  // An Alt held as the view opened is let go for the program as it was pressed for it.
  const bool alt_up = event.type == Type::kKeyUp && event.key == WindowKey::kLeftAlt && alt_typed_;
  // Enter or Esc held as the view ends would go on repeating into the program.
  if (event.type == Type::kKeyUp || (event.type == Type::kKeyDown && !event.repeat)) {
    std::erase(view_keys_, event.key);
  }
  if (!corner_ && event.type == Type::kKeyDown && event.repeat &&
      std::find(view_keys_.begin(), view_keys_.end(), event.key) != view_keys_.end()) {
    return;
  }
  if (!corner_ && !import_notice_.empty() &&
      ((event.type == Type::kKeyDown && event.key != WindowKey::kF12) ||
       event.type == Type::kText || (event.type == Type::kButton && event.down))) {
    // The person goes on: the notice has been seen.
    import_notice_.clear();
    panel_content_.reset();
  }
  if (corner_ && !alt_up) {
    switch (event.type) {
      case Type::kText:
      case Type::kKeyDown:
      case Type::kKeyUp:
      case Type::kMotion:
      case Type::kButton:
        HandleCorner(event);
        return;
      default:
        break;
    }
  }
  switch (event.type) {
    case Type::kClose:
      // The view's work goes before the machine whose drive it writes into.
      corner_.reset();
      throw hw::ProgramExit{hw::kExitOk};
    case Type::kLost:
      corner_.reset();
      // A window lost to its window system is an end the person did not ask for.
      std::cerr << "grafmess: " << event.text << "\n";
      throw hw::ProgramExit{hw::kExitFailed};
    case Type::kText:
      // Alt with a letter arrives as its key; the text the system makes of it is not a key.
      if (!alt_typed_) HandleText(pc, event.text);
      break;
    case Type::kKeyDown:
      HandleKeyDown(pc, event);
      break;
    case Type::kKeyUp:
      if (event.key == WindowKey::kLeftAlt) Alt(pc, false);
      break;
    case Type::kMotion:
      // The hand on the mouse moves it while the trace clicks: a pick would take the pointer,
      // not the curve, for the point.
      if (trace_) break;
      input_.Take(pc, InputEvent::Move(event.x, event.y));
      break;
    case Type::kButton:
      if (TraceButton(pc, event)) break;
      input_.Take(pc, InputEvent::Button(event.button, event.down, event.x, event.y));
      break;
    case Type::kResized:
      MakeCursor();
      Present(pc, When::kAlways);
      break;
    case Type::kExposed:
      Present(pc, When::kAlways);
      break;
    case Type::kDrop:
      Drop(pc, event.text);
      break;
  }
}

void WindowHost::Drop(hw::Pc& pc, const std::string& file) {
  std::string error;
  const auto entries = FindViewEntries(error);
  if (!entries) {
    FolderImport failed;
    failed.text = "cannot load the import: " + error;
    drop_title_.Show(*display_, DropTitleText(file, failed), Clock::now());
    return;
  }
  // Files dropped together, or while a view is open, each have a view of their own, in turn.
  if (corner_) {
    drops_.push_back(file);
    return;
  }
  corner_ = std::make_unique<WindowCorner>(file, *entries, pc.drive());
  corner_title_.clear();
  PollCorner(pc);
  Present(pc, When::kAlways);
}

void WindowHost::PollCorner(hw::Pc& pc) {
  const auto end = corner_->Poll(Clock::now());
  if (end) {
    CornerEnded(pc, *end);
    return;
  }
  if (const std::string title = corner_->Title(); title != corner_title_) {
    corner_title_ = title;
    drop_title_.Keep(*display_, title);
  }
  Present(pc, When::kDue);
}

void WindowHost::CornerEnded(hw::Pc& pc, const WindowCorner::End& end) {
  const std::filesystem::path file = corner_->file();
  corner_.reset();
  corner_title_.clear();
  import_notice_.clear();
  if (end.left) {
    drop_title_.Keep(*display_, kWindowTitle);
  } else {
    Imported(file, end.outcome);
  }
  // The program's screen and panel come back, drawn anew.
  panel_content_.reset();
  Present(pc, When::kAlways);
  if (!drops_.empty()) {
    const std::string next = std::move(drops_.front());
    drops_.pop_front();
    Drop(pc, next);
  }
}

void WindowHost::Imported(const std::filesystem::path& file, const FolderImport& outcome) {
  drop_title_.Show(*display_, DropTitleText(file, outcome), Clock::now());
  if (!outcome.put) {
    import_notice_ = file.filename().string() + " not imported: " + outcome.text;
    return;
  }
  if (recorder_) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    recorder_->Import(error ? file.string() : absolute.string(), outcome.corners, ElapsedSeconds());
  }
  // A drop while another picture is being chosen is only written.
  if (!choice_ && PictureChoice::CanStart(status::Current())) {
    choice_.emplace(outcome.dos_name);
  } else {
    import_notice_ = file.filename().string() + " imported as " + outcome.text;
  }
}

// The view's keys and pointer; F12 stays the window's own key.
void WindowHost::HandleCorner(const WindowEvent& event) {
  using Type = WindowEvent::Type;
  const WindowRect rect = PictureRect();
  const auto view_x = [&] { return (event.x - rect.x) * 640.0 / std::max(1, rect.w); };
  const auto view_y = [&] { return (event.y - rect.y) * 480.0 / std::max(1, rect.h); };
  switch (event.type) {
    case Type::kKeyDown:
      if (event.key == WindowKey::kF12) {
        if (!event.repeat) {
          TogglePanel();
          MakeCursor();
          PresentCorner(When::kAlways);
        }
        return;
      }
      if (std::find(view_keys_.begin(), view_keys_.end(), event.key) == view_keys_.end()) {
        view_keys_.push_back(event.key);
      }
      corner_->Key(event.key, event.shift);
      break;
    case Type::kMotion:
      corner_->Move(view_x(), view_y());
      break;
    case Type::kButton:
      if (event.button != 0) break;
      if (event.down) {
        corner_->Press(view_x(), view_y());
      } else {
        corner_->Release();
      }
      break;
    default:
      break;
  }
}

// The choice's keys go straight to the machine: a recording has them in its import line.
void WindowHost::ChoosePicture(hw::Pc& pc) {
  if (const auto key = choice_->Next(status::Current(), pc.keyboard().empty()))
    DeliverKey(pc, *key);
  if (!choice_->done()) return;
  choice_.reset();
  if (recorder_) recorder_->EventEnded(ElapsedSeconds());
}

void WindowHost::HandleKeyDown(hw::Pc& pc, const WindowEvent& event) {
  if (TraceKey(pc, event)) return;
  // The window's own key: the program never sees it, a recording never holds it.
  if (event.key == WindowKey::kF12) {
    // A held key toggles once; the toggle waits its turn behind held input.
    if (!event.repeat) input_.Take(pc, InputEvent::Own(kTogglePanel));
    return;
  }
  // Only the left Alt is Alt: the right one is AltGr on German keyboards and types @ or {.
  if (event.key == WindowKey::kLeftAlt) {
    if (!alt_typed_) Alt(pc, true);
    return;
  }
  if (alt_typed_ && event.key == WindowKey::kLetterOrDigit) {
    if (const auto key = AltKey(event.character)) Key(pc, *key);
    return;
  }
  if (const auto key = KeyOfWindowKey(event.key)) Key(pc, *key);
}

void WindowHost::HandleText(hw::Pc& pc, std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    if (const auto key = KeyFromCharacter(hw::NextUtf8(text, pos))) Key(pc, *key);
  }
}

void WindowHost::Key(hw::Pc& pc, const BiosKey& key) {
  input_.Take(pc, InputEvent::Key(key));
}

void WindowHost::Alt(hw::Pc& pc, bool down) {
  alt_typed_ = down;
  input_.Take(pc, InputEvent::Alt(down));
}

PictureArea WindowHost::Area() {
  const WindowRect rect = PictureRect();
  return {rect.x, rect.y, rect.w, rect.h};
}

void WindowHost::OwnInput(hw::Pc&, int own) {
  if (own == kTogglePanel) TogglePanel();
}

// The picture and, when shown, the panel right of it, at the largest whole scales that fit,
// centred, the panel's no larger than the picture's; a window smaller than that shows both at
// the largest size that keeps their shape.
WindowRect WindowHost::PictureRect() const {
  const auto [w, h] = display_->Size();
  if (panel_on_) {
    if (const auto fit = FitSideBySide(w, h)) {
      const int all_w = kShapeW * fit->picture + kPanelWidth * fit->panel;
      return {(w - all_w) / 2, (h - kShapeH * fit->picture) / 2, kShapeW * fit->picture,
              kShapeH * fit->picture};
    }
  }
  const int shape_w = kShapeW + (panel_on_ ? kPanelWidth : 0);
  const int scale = std::min(w / shape_w, h / kShapeH);
  WindowRect all{0, 0, shape_w * scale, kShapeH * scale};
  if (scale < 1) {
    all.w = std::min(w, h * shape_w / kShapeH);
    all.h = all.w * kShapeH / shape_w;
  }
  all.x = (w - all.w) / 2;
  all.y = (h - all.h) / 2;
  return {all.x, all.y, all.w * kShapeW / shape_w, all.h};
}

// Level with the picture's top.
WindowRect WindowHost::PanelRect() const {
  const WindowRect picture = PictureRect();
  const auto [w, h] = display_->Size();
  if (const auto fit = FitSideBySide(w, h)) {
    return {picture.x + picture.w, picture.y, kPanelWidth * fit->panel, kPanelHeight * fit->panel};
  }
  return {picture.x + picture.w, picture.y, picture.w * kPanelWidth / kShapeW, picture.h};
}

// The picture keeps its scale where the desktop has room for the panel beside it, at a scale
// of the panel's own if need be; where it has not, both take a smaller one, down to the
// largest size of that shape that fits.
void WindowHost::TogglePanel() {
  int scale = std::max(1, PictureRect().h / kShapeH);
  panel_on_ = !panel_on_;
  panel_content_.reset();
  if (settings_.fullscreen) return;  // the picture and panel share the screen as they fit
  const int shape_w = kShapeW + (panel_on_ ? kPanelWidth : 0);
  if (!panel_on_) {
    // The panel's fit left alone since: the picture gets back the scale it had before.
    const auto [w, h] = display_->Size();
    if (fitted_size_ == std::make_pair(w, h)) scale = scale_;
    display_->Resize(shape_w * scale, kShapeH * scale);
    return;
  }
  scale_ = scale;
  const int usable_w = display_->Usable().w;
  if (const int panel_scale = PanelScaleBeside(scale, usable_w); panel_scale > 0) {
    fitted_size_ = {kShapeW * scale + kPanelWidth * panel_scale, kShapeH * scale};
    display_->Resize(fitted_size_.first, fitted_size_.second);
    return;
  }
  while (scale > 1 && shape_w * scale > usable_w) --scale;
  const int w = std::min(shape_w * scale, std::max(usable_w, kShapeW));
  fitted_size_ = {w, w * kShapeH / shape_w};
  display_->Resize(fitted_size_.first, fitted_size_.second);
}

// The arrow at the picture's scale, so that it looks as the drawn one does.
void WindowHost::MakeCursor() {
  const int scale = std::max(1, PictureRect().w / kShapeW);
  if (scale == cursor_scale_) return;
  cursor_scale_ = scale;
  // Without one the pointer is drawn into the picture; an arrow made before stays.
  if (display_->SetArrow(PointerImage(scale), kPointerWidth * scale, kPointerHeight * scale)) {
    has_arrow_ = true;
  }
}

// The program's pointer is the person's mouse while it stands where the mouse last put it;
// moved by the program (a keyboard-driven crosshair, a limited range) it is drawn where the
// program has it. Outside the picture the desktop's own cursor shows.
void WindowHost::ShowPointer(hw::Pc& pc) {
  const hw::MouseDriver& mouse = pc.mouse();
  const bool at_mouse = mouse.x() == input_.mouse_x() && mouse.y() == input_.mouse_y();
  PointerShown shown = PointerShown::kNone;
  if (mouse.pointer_visible()) {
    shown = at_mouse && has_arrow_ ? PointerShown::kCursor : PointerShown::kDrawn;
  }
  // The corner view is pointed at with the desktop's own cursor.
  const bool desktop_cursor = !input_.mouse_inside() || corner_ != nullptr;
  if (shown != pointer_shown_ || desktop_cursor != desktop_cursor_) {
    display_->ShowCursor(desktop_cursor                   ? CursorShown::kDesktop
                         : shown == PointerShown::kCursor ? CursorShown::kArrow
                                                          : CursorShown::kHidden);
    desktop_cursor_ = desktop_cursor;
  }
  pointer_shown_ = shown;
}

bool WindowHost::PanelNeedsDrawing(hw::Pc& pc) const {
  if (!panel_on_) return false;
  return !panel_content_ || watch_.changed(pc) || panel_content_->x != pc.mouse().x() ||
         panel_content_->y != pc.mouse().y() || panel_content_->trace_armed != trace_armed_;
}

std::optional<std::pair<int, int>> WindowHost::DrawnPointer(hw::Pc& pc) const {
  if (pointer_shown_ != PointerShown::kDrawn) return std::nullopt;
  return std::make_pair(pc.mouse().x(), pc.mouse().y());
}

bool WindowHost::NeedsPresent(hw::Pc& pc) const {
  if (corner_) return corner_->changed();
  if (input_.ScreenChanged(pc) || PanelNeedsDrawing(pc)) return true;
  return DrawnPointer(pc) != presented_drawn_;
}

void WindowHost::Present(hw::Pc& pc, When when) {
  if (PresentCorner(when)) return;
  const auto now = Clock::now();
  const bool force = when == When::kAlways;
  if (!force && !NeedsPresent(pc)) return;
  if (when == When::kDue && now - last_present_ < kPresentInterval) return;
  last_present_ = now;
  ++presents_;
  const bool screen_changed = input_.ScreenChanged(pc);
  if (screen_changed || force) {
    pc.Render(screen_);
    input_.Rendered(pc, screen_);
  }
  const std::optional<std::pair<int, int>> drawn = DrawnPointer(pc);
  // The picture's texture is filled anew only when the picture changed: a pointer that moves
  // over a still picture changes the panel alone.
  const bool picture_changed = screen_changed || force || drawn != presented_drawn_;
  presented_drawn_ = drawn;
  if (picture_changed) {
    frame_ = screen_;
    if (drawn) DrawPointer(frame_, drawn->first, drawn->second);
  }
  bool panel_changed = false;
  PanelRows panel_rows;
  if (panel_on_) {
    PanelContent content = watch_.Content(pc, screen_changed || !panel_content_);
    content.trace_armed = trace_armed_;
    if (screen_changed || force || content != panel_content_) {
      // A pointer that moves changes the magnifier and its position only.
      const PanelContent* shown = force || !panel_content_ ? nullptr : &*panel_content_;
      panel_rows = DrawPanel(content, screen_, panel_frame_, shown);
      // A drawing of the whole panel covered the notice; a pointer's rows leave it.
      const bool whole = panel_rows.top == 0 && panel_rows.bottom == kPanelHeight;
      if (!import_notice_.empty() && whole) DrawImportNotice(panel_frame_, import_notice_);
      panel_content_ = std::move(content);
      panel_changed = true;
    }
  }
  layers_.clear();
  layers_.push_back({&frame_, picture_changed, PictureRect()});
  if (panel_on_) {
    layers_.push_back(
        {&panel_frame_, panel_changed, PanelRect(), panel_rows.top, panel_rows.bottom});
  }
  display_->Present(layers_);
}

bool WindowHost::PresentCorner(When when) {
  if (!corner_) return false;
  const auto now = Clock::now();
  if (when != When::kAlways && !corner_->changed()) return true;
  if (when == When::kDue && now - last_present_ < kPresentInterval) return true;
  last_present_ = now;
  ++presents_;
  corner_->Draw(frame_, panel_on_ ? &panel_frame_ : nullptr);
  // What the program's screen and panel showed must be drawn anew once the view goes.
  presented_drawn_.reset();
  panel_content_.reset();
  layers_.clear();
  layers_.push_back({&frame_, true, PictureRect()});
  if (panel_on_) layers_.push_back({&panel_frame_, true, PanelRect()});
  display_->Present(layers_);
  return true;
}

void WindowHost::ProgramStarting(hw::Pc& pc) {
  watch_.SetCompanionRunning(true);
  Present(pc, When::kAlways);
}

void WindowHost::ProgramEnded(hw::Pc& pc) {
  // Keys typed while the companion program ran were meant for it, not for the menu.
  display_->DiscardKeys();
  watch_.SetCompanionRunning(false);
  Present(pc, When::kAlways);
}

void WindowHost::WaitForDismiss(hw::Pc& pc) {
  // The program's end is what the person is to see: a view still open is left, and the files
  // dropped after it.
  corner_.reset();
  drops_.clear();
  Present(pc, When::kAlways);
  using Type = WindowEvent::Type;
  for (;;) {
    // Only a wait cut short for the drop title may end without an event.
    const bool limited = drop_title_.pending();
    const auto event = NextEvent(-1);
    if (!event) {
      if (limited) continue;
      return;
    }
    switch (event->type) {
      case Type::kKeyDown:
        if (event->key != WindowKey::kF12) return;
        if (!event->repeat) TogglePanel();
        Present(pc, When::kAlways);
        break;
      case Type::kClose:
        return;
      case Type::kLost:
        std::cerr << "grafmess: " << event->text << "\n";
        return;
      case Type::kButton:
        if (event->down) return;
        break;
      case Type::kExposed:
      case Type::kResized:
        Present(pc, When::kAlways);
        break;
      default:
        break;
    }
  }
}

bool WindowHost::FinishRecording() {
  // The run is over: the view's work goes before the machine whose drive it writes into.
  corner_.reset();
  if (!recorder_) return true;
  return WriteRecording(settings_.record, recorder_->Finish(ElapsedSeconds()));
}

}  // namespace front
