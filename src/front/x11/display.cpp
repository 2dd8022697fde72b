/*
 * Runs the window on an X server: opens the connection, creates the window and turns X events into
 * WindowEvents. Open() has to succeed before Create(), which builds the picture, cursor, drop and
 * clipboard helpers; calls that need those check for them and for lost_ first. NextEvent() is the
 * hub: it reads X events, Translate() appends what they mean to pending_, and the queue is handed
 * out one event at a time. One X event may yield no WindowEvent or several, which is why the queue
 * stands between. size_ follows the window and is what Present() draws for.
 */
#include "front/x11/display.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "front/x11/errors.h"

namespace front::x11 {
namespace {

// StructureNotifyMask brings the size changes and the window's destruction. Client messages,
// selection events and keyboard mapping changes arrive without being selected.
constexpr long kEvents = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                         FocusChangeMask;
// Room for the window's title bar, as the desktop's usable height leaves none.
constexpr int kTitleBarHeight = 48;

// 0x00RRGGBB words go to the server as they are.
bool Fits(const Visual* visual) {
  return visual->c_class == TrueColor && visual->red_mask == 0xff0000 &&
         visual->green_mask == 0x00ff00 && visual->blue_mask == 0x0000ff;
}

// Depth counts the bits that carry colour, not the storage: a server may keep depth 24 in 32 bits
// or packed in 24, and packed pixels would not match the 32-bit words.
bool FourBytesAPixel(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool found = false;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) found = formats[i].bits_per_pixel == 32;
  }
  if (formats != nullptr) XFree(formats);
  return found;
}

// WM_NAME is Latin-1 where it can be; a title beyond it goes as UTF-8, which window managers
// read as well.
std::optional<std::string> Latin1(const std::string& utf8) {
  std::string latin1;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      latin1 += static_cast<char>(byte);
    } else if ((byte == 0xc2 || byte == 0xc3) && i + 1 < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + 1]) & 0xc0) == 0x80) {
      // Lead bytes c2 and c3 cover U+0080 to U+00FF, the upper half of Latin-1. "ü" is c3 bc: 3 <<
      // 6 gives c0, and with 3c from the second byte it becomes fc. The ++i steps over that second
      // byte.
      latin1 += static_cast<char>((byte & 0x03) << 6 | (utf8[++i] & 0x3f));
    } else {
      // Characters beyond U+00FF, such as the euro sign, and sequences cut short end up here.
      return std::nullopt;
    }
  }
  return latin1;
}

void SetText(Display* display, Window window, Atom property, Atom type, const std::string& text) {
  XChangeProperty(display, window, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

WindowEvent Event(WindowEvent::Type type) {
  WindowEvent event;
  event.type = type;
  return event;
}

WindowEvent Lost(std::string why) {
  WindowEvent event = Event(WindowEvent::Type::kLost);
  event.text = std::move(why);
  return event;
}

// X counts left, middle, right as 1, 2, 3; here they are 0, 2, 1. Further buttons are reported as
// 2 like the middle one.
int ButtonOf(unsigned int x_button) {
  if (x_button == Button1) return 0;
  if (x_button == Button3) return 1;
  return 2;
}

}  // namespace

std::unique_ptr<X11Display> X11Display::Open(std::string& error) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const std::string name = XDisplayName(nullptr);
    error = name.empty() ? "cannot connect to the X display: DISPLAY is not set"
                         : "cannot connect to the X display " + name;
    return nullptr;
  }
  // From here the object owns the connection, so the early returns below close it through the
  // destructor.
  std::unique_ptr<X11Display> opened(new X11Display(display));
  // The address of lost_ stays valid because the object lives on the heap and only the unique_ptr
  // to it moves.
  WatchConnection(display, &opened->lost_);
  if (!opened->FindVisual(error)) return nullptr;
  if (!opened->atoms_.Intern(display)) {
    error = "the X display " + std::string(DisplayString(display)) + " does not answer";
    return nullptr;
  }
  // Only a display that is used: one that is not leaves Xlib to the window system tried next.
  opened->quiet_.emplace();
  return opened;
}

// Takes the screen's default visual if its pixels are plain 0x00RRGGBB words, else looks for a
// 24-bit true-colour one. `error` is set wherever it returns false.
bool X11Display::FindVisual(std::string& error) {
  const int screen = DefaultScreen(display_);
  visual_ = DefaultVisual(display_, screen);
  depth_ = DefaultDepth(display_, screen);
  if (!Fits(visual_) || (depth_ != 24 && depth_ != 32)) {
    XVisualInfo info{};
    if (XMatchVisualInfo(display_, screen, 24, TrueColor, &info) == 0 || !Fits(info.visual)) {
      error = "the X display has no true-colour visual of 24 bits";
      return false;
    }
    visual_ = info.visual;
    depth_ = 24;
    // A colormap belongs to one visual, so a window with another visual than the default needs its
    // own. While colormap_ stays None, Create() uses the default one.
    colormap_ = XCreateColormap(display_, RootWindow(display_, screen), visual_, AllocNone);
  }
  if (!FourBytesAPixel(display_, depth_)) {
    error = "the X display keeps no 32-bit pixels at depth " + std::to_string(depth_);
    return false;
  }
  return true;
}

X11Display::~X11Display() {
  // Members are destroyed after this body, when the connection is already closed, so these two are
  // let go while it is still open.
  picture_.reset();
  cursors_.reset();
  XCloseDisplay(display_);
}

WindowSize X11Display::Usable() {
  const int screen = DefaultScreen(display_);
  WindowSize usable{DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
  const Window root = RootWindow(display_, screen);
  // Reads a list of numbers from the root window, or gives nullptr with a count of 0 if it is
  // missing or of another type. The caller frees what it gets with XFree.
  const auto cardinals = [&](Atom property, unsigned long& count) -> long* {
    Atom type = None;
    int format = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    count = 0;
    if (lost_ || XGetWindowProperty(display_, root, property, 0, 1024, False, XA_CARDINAL, &type,
                                    &format, &count, &left, &data) != Success) {
      return nullptr;
    }
    // Xlib delivers format 32 as an array of long, also where long has 64 bits.
    if (type == XA_CARDINAL && format == 32) return reinterpret_cast<long*>(data);
    if (data != nullptr) XFree(data);
    count = 0;
    return nullptr;
  };
  unsigned long desktops = 0, areas = 0;
  long* desktop = cardinals(atoms_.net_current_desktop, desktops);
  long* area = cardinals(atoms_.net_workarea, areas);
  // One area for each virtual desktop: the current one's.
  unsigned long first = desktop != nullptr && desktops > 0 ? 4 * desktop[0] : 0;
  // A list too short for the current desktop falls back to its first area; the check for four
  // entries below covers a list without even that.
  if (first + 4 > areas) first = 0;
  if (area != nullptr && areas >= 4 && area[first + 2] > 0 && area[first + 3] > 0) {
    usable = {static_cast<int>(area[first + 2]), static_cast<int>(area[first + 3])};
  }
  if (desktop != nullptr) XFree(desktop);
  if (area != nullptr) XFree(area);
  usable.h -= kTitleBarHeight;
  return usable;
}

bool X11Display::Create(const std::string& title, int w, int h, bool fullscreen,
                        std::string& error) {
  // window_ stays set even if Create() fails further down, so one object makes at most one window.
  if (window_ != None) {
    error = "the window is made already";
    return false;
  }
  if (w <= 0 || h <= 0) {
    error = "a window of " + std::to_string(w) + "x" + std::to_string(h) + " cannot be made";
    return false;
  }
  const int screen = DefaultScreen(display_);
  const int screen_w = DisplayWidth(display_, screen), screen_h = DisplayHeight(display_, screen);
  // The window manager makes a fullscreen window cover the screen; without one it does so
  // itself.
  if (fullscreen) w = screen_w, h = screen_h;
  // Centred on the screen: a window 880 wide on a screen of 1920 starts at x = 520.
  const int x = fullscreen ? 0 : (screen_w - w) / 2, y = fullscreen ? 0 : (screen_h - h) / 2;
  XSetWindowAttributes attributes{};
  // At depth 32 the top byte is commonly read as opacity, so black needs it set or the background
  // could show through.
  attributes.background_pixel = depth_ == 32 ? 0xff000000 : 0;
  // A window whose depth differs from its parent's needs its own border pixel and colormap; the
  // inherited ones would make the server refuse it.
  attributes.border_pixel = 0;
  attributes.colormap = colormap_ != None ? colormap_ : DefaultColormap(display_, screen);
  attributes.event_mask = kEvents;
  window_ = XCreateWindow(display_, RootWindow(display_, screen), x, y, static_cast<unsigned>(w),
                          static_cast<unsigned>(h), 0, depth_, InputOutput, visual_,
                          CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
  size_ = {w, h};
  XSizeHints size_hints{};
  // Picked for the person's screen, as they would: a window manager keeps a size the user
  // gave, where it shrinks a program's wish by its frame (which halves a whole scale).
  size_hints.flags = USPosition | USSize;
  size_hints.x = x, size_hints.y = y, size_hints.width = w, size_hints.height = h;
  XSetWMNormalHints(display_, window_, &size_hints);
  // Before XMapWindow, as window managers read the hints and the initial fullscreen state when the
  // window is mapped.
  SetProperties(title, fullscreen);
  // A held key sends presses again but no releases in between, so that a repeat shows as one.
  XkbSetDetectableAutoRepeat(display_, True, nullptr);
  picture_ = std::make_unique<WindowPicture>(display_, window_, visual_, depth_);
  cursors_ = std::make_unique<Cursors>(display_, window_);
  drop_ = std::make_unique<DropTarget>(display_, window_, atoms_);
  clipboard_ = std::make_unique<Clipboard>(display_, window_, atoms_);
  drop_->Announce();
  XMapWindow(display_, window_);
  XFlush(display_);
  picture_->Prepare(size_);
  // Xlib buffers requests and does not report a broken connection through their return values, so
  // the flag is checked once at the end for the whole sequence.
  if (lost_) {
    error = "the connection to the X display was lost";
    return false;
  }
  return true;
}

void X11Display::SetProperties(const std::string& title, bool fullscreen) {
  XWMHints wm_hints{};
  wm_hints.flags = InputHint | StateHint;
  wm_hints.input = True;
  wm_hints.initial_state = NormalState;
  XSetWMHints(display_, window_, &wm_hints);
  char name[] = "grafmess", class_name[] = "GRAFMESS";
  XClassHint class_hint{name, class_name};
  XSetClassHint(display_, window_, &class_hint);
  // With this protocol announced, closing the window sends a message that Translate() turns into
  // kClose, instead of the window manager cutting the connection.
  XSetWMProtocols(display_, window_, &atoms_.wm_delete_window, 1);
  // The process behind the window, for a window manager that offers to end it.
  const long pid = getpid();
  XChangeProperty(display_, window_, atoms_.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[256] = {};
  // One byte less than the zeroed buffer, so the name is terminated even when it is cut off.
  if (gethostname(host, sizeof host - 1) == 0) {
    SetText(display_, window_, XA_WM_CLIENT_MACHINE, XA_STRING, host);
  }
  if (fullscreen) {
    XChangeProperty(display_, window_, atoms_.net_wm_state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&atoms_.net_wm_state_fullscreen), 1);
  }
  SetTitle(title);
}

void X11Display::SetTitle(const std::string& utf8) {
  if (window_ == None || lost_) return;
  const std::optional<std::string> latin1 = Latin1(utf8);
  if (latin1) {
    SetText(display_, window_, XA_WM_NAME, XA_STRING, *latin1);
  } else {
    SetText(display_, window_, XA_WM_NAME, atoms_.utf8_string, utf8);
  }
  // Set besides WM_NAME because newer window managers prefer this property, which is UTF-8 by
  // definition.
  SetText(display_, window_, atoms_.net_wm_name, atoms_.utf8_string, utf8);
  XFlush(display_);
}

void X11Display::Resize(int w, int h) {
  if (window_ == None || lost_ || w <= 0 || h <= 0) return;
  XResizeWindow(display_, window_, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XFlush(display_);
  // Taken at once, as the window manager mostly grants it; its answer corrects it if not.
  size_ = {w, h};
}

bool X11Display::SetClipboard(const std::string& utf8) {
  // Before Create() there is no clipboard_, and the answer is false.
  return clipboard_ && !lost_ && clipboard_->Offer(utf8);
}

// Waits up to timeout_ms, or without limit if it is negative; 0 just takes what is already there.
// Returns nothing when the time is up.
std::optional<WindowEvent> X11Display::NextEvent(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  for (;;) {
    // interrupted_ stays set once an interrupt was seen, so later calls return kClose again, ahead
    // of anything still queued.
    interrupted_ = interrupted_ || interrupts_.Taken();
    if (interrupted_) return Event(WindowEvent::Type::kClose);
    if (destroyed_) return Lost("the window was destroyed by another program");
    if (!pending_.empty()) {
      WindowEvent event = std::move(pending_.front());
      pending_.pop_front();
      return event;
    }
    // XPending sends buffered requests and reads what has arrived. It has to come before poll(),
    // which does not wake for events Xlib already holds in its own queue.
    if (!lost_ && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      Translate(event);
      continue;
    }
    // Looked at after XPending, which may be the call that meets the broken connection. Events
    // translated earlier are still delivered first.
    if (lost_) {
      return Lost("the connection to the X display " + std::string(DisplayString(display_)) +
                  " was lost");
    }
    int wait_ms = -1;
    if (timeout_ms >= 0) {
      // Rounded up, so that 0.4 ms left waits 1 ms rather than ending early with 0.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      wait_ms = static_cast<int>(std::max<int64_t>(left.count(), 0));
      if (wait_ms == 0) return std::nullopt;
    }
    pollfd watched[] = {{ConnectionNumber(display_), POLLIN, 0}, {interrupts_.fd(), POLLIN, 0}};
    // Without an interrupt descriptor only the first entry, the connection, is watched.
    const int ready = poll(watched, interrupts_.fd() >= 0 ? 2 : 1, wait_ms);
    if (ready == 0) return std::nullopt;
    // EINTR goes round the loop again, where a signal's interrupt is picked up at the top.
    if (ready < 0 && errno != EINTR) return std::nullopt;
  }
}

void X11Display::Translate(XEvent& event) {
  switch (event.type) {
    case KeyPress:
      keys_.Pressed(event.xkey, pending_);
      break;
    case KeyRelease:
      keys_.Released(event.xkey, pending_);
      break;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
      Pointer(event);
      break;
    case EnterNotify:
      // The pointer came in without moving there (the window opened under it): where it is.
      Moved(event.xcrossing.x, event.xcrossing.y);
      break;
    case FocusOut:
      Focus(event.xfocus);
      break;
    case Expose:
      // count tells how many Expose events still follow, so one uncovering in several pieces leads
      // to a single redraw.
      if (event.xexpose.count == 0) pending_.push_back(Event(WindowEvent::Type::kExposed));
      break;
    case ConfigureNotify: {
      const WindowSize size{event.xconfigure.width, event.xconfigure.height};
      // A ConfigureNotify also comes when the window merely moves; the size is then the same and
      // nothing is reported.
      if (event.xconfigure.window != window_ || size == size_) break;
      size_ = size;
      pending_.push_back(Event(WindowEvent::Type::kResized));
      break;
    }
    case ClientMessage:
      // WM_PROTOCOLS messages carry the protocol meant in their first number. Other client
      // messages may belong to a drag and go to the drop target.
      if (event.xclient.message_type == atoms_.wm_protocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wm_delete_window) {
        pending_.push_back(Event(WindowEvent::Type::kClose));
      } else if (drop_) {
        drop_->Message(event.xclient);
      }
      break;
    case SelectionNotify:
      if (drop_) drop_->Arrived(event.xselection, pending_);
      break;
    case SelectionRequest:
      if (clipboard_) clipboard_->Requested(event.xselectionrequest);
      break;
    case SelectionClear:
      if (clipboard_ && event.xselectionclear.selection == atoms_.clipboard) clipboard_->Cleared();
      break;
    case DestroyNotify:
      destroyed_ = destroyed_ || event.xdestroywindow.window == window_;
      break;
    case MappingNotify:
      // Xlib caches the keyboard mapping; without this, keys would still be looked up in the old
      // layout after a change.
      XRefreshKeyboardMapping(&event.xmapping);
      break;
    default:
      break;
  }
}

void X11Display::Pointer(XEvent& event) {
  if (event.type == MotionNotify) {
    // Only the last of the moves waiting counts.
    XEvent next;
    // Looks just at events already in memory and stops at the first that is no move. For move,
    // move, click, move the first two become one and the click keeps its place after them.
    while (XEventsQueued(display_, QueuedAlready) > 0) {
      XPeekEvent(display_, &next);
      if (next.type != MotionNotify) break;
      XNextEvent(display_, &event);
    }
    Moved(event.xmotion.x, event.xmotion.y);
    return;
  }
  // Buttons 4 to 7 are the wheel's turns, no buttons.
  if (event.xbutton.button >= 4 && event.xbutton.button <= 7) return;
  WindowEvent pointer = Event(WindowEvent::Type::kButton);
  pointer.button = ButtonOf(event.xbutton.button);
  pointer.down = event.type == ButtonPress;
  pointer.x = event.xbutton.x;
  pointer.y = event.xbutton.y;
  pending_.push_back(std::move(pointer));
}

// A move to where the pointer was last told to be says nothing new.
void X11Display::Moved(int x, int y) {
  if (pointer_at_ == std::make_pair(x, y)) return;
  pointer_at_ = {x, y};
  WindowEvent moved = Event(WindowEvent::Type::kMotion);
  moved.x = x;
  moved.y = y;
  pending_.push_back(std::move(moved));
}

// A grab (a shortcut of the desktop) only borrows the keyboard, and a focus that merely
// follows the pointer tells nothing of where keys go; a real change of focus sends the
// releases of the keys held to the next window, so they count as released here.
void X11Display::Focus(const XFocusChangeEvent& event) {
  if (event.mode == NotifyGrab || event.mode == NotifyUngrab) return;
  // NotifyInferior means the focus went to a child of this window, so it has not left it.
  if (event.detail == NotifyInferior || event.detail == NotifyPointer) return;
  keys_.ReleaseAll(pending_);
}

// Throws away key presses not yet handed out, both those still in Xlib's queue and those already
// translated. Releases are kept, so a key pressed earlier does not seem held for good.
void X11Display::DiscardKeys() {
  if (lost_) return;
  // Brings in everything the server has sent so far, so presses made before this call are caught
  // below; False keeps the queue's other events.
  XSync(display_, False);
  XEvent event;
  while (window_ != None && XCheckTypedWindowEvent(display_, window_, KeyPress, &event)) {
    keys_.Dropped(event.xkey);
  }
  keys_.EndSequence();
  // Text goes along with the key presses it came from; clicks, moves and resizes stay in their
  // order.
  std::erase_if(pending_, [](const WindowEvent& waiting) {
    return waiting.type == WindowEvent::Type::kKeyDown || waiting.type == WindowEvent::Type::kText;
  });
}

bool X11Display::SetArrow(const std::vector<uint32_t>& argb, int w, int h) {
  return cursors_ != nullptr && !lost_ && cursors_->SetArrow(argb, w, h);
}

void X11Display::ShowCursor(CursorShown shown) {
  if (cursors_ != nullptr && !lost_) cursors_->Show(shown);
}

void X11Display::Present(const std::vector<WindowLayer>& layers) {
  // Nothing is drawn before Create() or after the connection is lost; otherwise the layers go out
  // for the latest known window size.
  if (picture_ != nullptr && !lost_) picture_->Present(layers, size_);
}

}  // namespace front::x11
