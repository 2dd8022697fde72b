// The pull-down menu bar: one look at keyboard and mouse per call in polling mode, so that the
// caller can show the status text of the highlighted item between calls.
#include "ui/pulldnms.h"

#include <cstdint>

#include "gfx/gfx.h"
#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "ui/input_codes.h"
#include "ui/module_state.h"
#include "ui/pulldnms_draw.h"
#include "ui/pulldnms_layout.h"

namespace ui {
namespace {

using namespace menu;
using gfx::UiConfig;

// With kReturn the call ends at once; with kGoOn a modal call looks again, while a polling call
// still ends after its one pass.
enum class PassEnd { kGoOn, kReturn };

constexpr int kBarSegmentVga = 0xAA00;
constexpr int kBarSegmentEga = 0xA800;
// In paragraphs of 16 bytes: the drop-down's image starts 4096 bytes after the bar's, which takes
// 80 * 16 = 1280 bytes with 16-line cells.
constexpr int kDropDownOffset = 0x100;
constexpr int kVgaDisplayCode = 8;

// One menu bar per program; everything it keeps between calls.
struct Bar {
  DropDown drop;
  // Menu and item as the last pass left them; a difference from the caller's values is what
  // triggers a redraw.
  int previous_menu = 0;
  int previous_item = 0;
  int save_base = 0;
  bool bar_saved = false;
  bool title_shown = false;  // a highlighted title is on the screen
  // Alt closes the bar only after it was seen up in the same call, so an Alt still held on entry
  // does not.
  bool alt_armed = false;
  // Mouse cell while a button is down, otherwise -1; a button held still in one cell is not
  // handled again.
  int last_row = -1;
  int last_column = -1;
  // A left press whose release has yet to choose or cancel.
  bool press_pending = false;
};
Bar g_bar;

// What one call works on.
struct Call {
  const MenuTextTable& text;
  const MenuFlagsTable& flags;
  // References, so helpers that take a const Call still change the caller's variables.
  int& menu;
  int& item;
  std::string& key;
  int& state;
};

int CellHeight() {
  return UiConfig(gfx::kCellHeight);
}

// Direction 0 saves and -1 puts back. The rectangle comes from g_bar.drop, so a restore must run
// before a new layout replaces it.
void SaveOrRestoreDropDown(int direction) {
  const DropDown& d = g_bar.drop;
  gfx::GRegionCopy(d.left - 1, CellHeight(), d.width + 7, (d.items + 1) * CellHeight(),
                   g_bar.save_base + kDropDownOffset, direction);
}

void StartBar(const Call& c) {
  g_bar.drop = {};
  g_bar.save_base =
      UiConfig(gfx::kDisplayCode) == kVgaDisplayCode ? kBarSegmentVga : kBarSegmentEga;
  gfx::MouseHide();
  // Must come before DrawMenuBar, or the saved image would hold the bar itself.
  gfx::GRegionCopy(1, 0, 80, CellHeight(), g_bar.save_base, 0);
  g_bar.bar_saved = true;
  gfx::MouseShow();
  DrawMenuBar(c.text, c.flags);
  g_bar.title_shown = false;
}

void Close() {
  gfx::MouseHide();
  if (g_bar.bar_saved) gfx::GRegionCopy(1, 0, 80, CellHeight(), g_bar.save_base, -1);
  if (g_bar.drop.width != 0) {
    SaveOrRestoreDropDown(-1);
    // Width 0 stands for no drop-down on the screen, so a second Close does not copy the old image
    // back again.
    g_bar.drop.width = 0;
  }
  g_bar.title_shown = false;
  gfx::MouseShow();
}

// Moves the highlight from previous_item to c.item and does nothing when they are equal. It leaves
// previous_item alone; Pass and PULLDNMS set it afterwards.
void ShowItem(const Call& c) {
  gfx::MouseHide();
  const DropDown& d = g_bar.drop;
  const int p = g_bar.previous_item;
  if (c.item != p && d.width != 0) {
    if (p >= 1 && p <= d.items) {
      const int colour = IsDisabled(c.flags, p, c.menu) ? UiConfig(gfx::kDisabledColours)
                                                        : UiConfig(gfx::kTextColours);
      DrawItemRow(c.text, c.flags, p, c.menu, d, colour);
    }
    if (c.item >= 1 && c.item <= d.items) {
      const int highlight = UiConfig(gfx::kHighlightColours);
      DrawItemRow(c.text, c.flags, c.item, c.menu, d, highlight);
      if (IsDisabled(c.flags, c.item, c.menu)) {
        // Item 1 stands on text row 2, below the bar, hence the + 1.
        ShadeCells(c.item + 1, d.left + 2,
                   static_cast<int>(CellText(c.text, c.item, c.menu).size()),
                   gfx::HighByte(highlight));
      }
    }
  }
  gfx::MouseShow();
}

void OpenMenu(const Call& c) {
  const int m = c.menu;
  gfx::MouseHide();
  const bool same_menu_polling =
      m == g_bar.previous_menu && (c.state == kMenuRedraw || c.state == kMenuPoll);
  if (!same_menu_polling) {
    // The old drop-down goes while g_bar.drop still describes it; LayoutDropDown below overwrites
    // that.
    if (g_bar.drop.width != 0) {
      SaveOrRestoreDropDown(-1);
      g_bar.drop.width = 0;
    }
    if (g_bar.title_shown) {
      DrawTitle(c.text, c.flags, g_bar.previous_menu, UiConfig(gfx::kTitleColours));
    }
    // Counts for a title without a drop-down, which returns before the item is set to 1 further
    // down.
    if (m != g_bar.previous_menu || c.item == 0) c.item = 1;
  }
  g_bar.previous_menu = m;
  DrawTitle(c.text, c.flags, m, UiConfig(gfx::kHighlightColours));
  g_bar.title_shown = true;
  gfx::MouseShow();

  g_bar.drop = LayoutDropDown(c.text, c.flags, m);
  const DropDown& d = g_bar.drop;
  if (d.width == 0) return;  // chosen by its title alone
  gfx::MouseHide();
  SaveOrRestoreDropDown(0);
  // For width 20, 5 items and 16-line cells: 27 * 6 * 16 = 2592 bytes, so (2592 + 16) / 16 = 163
  // paragraphs. The stored paragraph lies past the image, and the message box saves its background
  // behind it.
  const int image_bytes = (d.width + 7) * (d.items + 1) * CellHeight();
  UiConfig(gfx::kSaveParagraph) =
      static_cast<int16_t>(g_bar.save_base + kDropDownOffset + (image_bytes + 16) / 16);
  DrawDropDownBox(c.text, c.flags, m, d);
  gfx::MouseShow();
  // No previous row, so ShowItem sees item 1 as new and highlights it.
  g_bar.previous_item = 0;
  c.item = 1;
  ShowItem(c);
  CastDropDownShadow(d);
}

bool InItemArea(int row, int column) {
  const DropDown& d = g_bar.drop;
  // Only a drop-down on the screen has an item area.
  return d.width != 0 && row - 1 >= 1 && row - 1 <= d.items && column >= d.left &&
         column <= d.right + 2;
}

void WaitRightButtonUp() {
  int x = 0;
  int y = 0;
  // Starts as pressed so that the state is read at least once; waiting for the release keeps one
  // press from giving a second Escape.
  int buttons = kRightButton;
  while ((buttons & kRightButton) != 0) gfx::MouseGetState(x, y, buttons);
}

// A press moves the highlight or opens a title, and the release chooses. Choices are written to
// c.key as Enter or Escape, so HandleKey treats them like typed keys in the same pass.
void FollowMouse(const Call& c) {
  int status = 0;
  int count = 0;
  int x = 0;
  int y = 0;
  gfx::MouseGetPress(kLeftButton, status, count, x, y);
  if (count == 0) gfx::MouseGetState(x, y, status);
  const int h = CellHeight();
  // With 16-line cells y = 16 still gives row 1 and y = 17 gives row 2; y = 0 needs its own case.
  const int row = y == 0 ? 1 : (y - 1) / h + 1;
  const int column = x / 8 + 1;

  const bool moved = row != g_bar.last_row || column != g_bar.last_column;
  if (status == kLeftButton && (moved || count != 0)) {
    g_bar.press_pending = true;
    if (InItemArea(row, column)) {
      if (IsSeparator(c.text, row - 1, c.menu)) {
        // A separator cannot be chosen: the highlight stays, and a release here does nothing.
        c.item = g_bar.previous_item;
        g_bar.press_pending = false;
      } else {
        c.item = row - 1;
      }
      ShowItem(c);
    } else if (row == 1) {
      const int hit = TitleAt(c.text, c.flags, column);
      if (hit >= 0) {
        c.menu = hit;
        if (hit != g_bar.previous_menu) OpenMenu(c);
      }
    }
  } else if ((status & kRightButton) != 0) {
    c.key = CharacterKey(hw::ascii::kEscape);
    WaitRightButtonUp();
  }

  if (status == 0 && g_bar.press_pending) {
    g_bar.press_pending = false;
    if (InItemArea(row, column)) {
      c.key = CharacterKey(hw::ascii::kEnter);
    } else if (row == 1) {
      // Released on the bar, a title without a drop-down is itself the choice; otherwise the menu
      // stays open.
      if (g_bar.drop.width == 0) {
        c.key = CharacterKey(hw::ascii::kEnter);
      } else {
        ShowItem(c);
      }
    } else {
      c.key = CharacterKey(hw::ascii::kEscape);
    }
  }
  g_bar.last_row = status == 0 ? -1 : row;
  g_bar.last_column = status == 0 ? -1 : column;
}

// The key as one code: characters positive, extended keys as minus their scan code; with Alt
// held, the letter or digit of the combination (0 when it has none, which means nothing).
int KeyCode(const std::string& key) {
  // The key must not be empty, which Pass checks. A zero and scan code 72 give -72.
  const int last = static_cast<unsigned char>(key.back());
  if (key.size() != 2) return last;
  if (gfx::AltKeyDown() != 0) return AltKeyCode(last);
  return -last;
}

// Searches below the current item first, then from the top: if items 2 and 5 share a letter, item
// 2 leads to 5 and 5 back to 2.
int FindHotLetter(const Call& c, int letter) {
  const int n = g_bar.drop.items;
  auto matches = [&](int i) {
    return !IsSeparator(c.text, i, c.menu) && !IsDisabled(c.flags, i, c.menu) &&
           HotLetter(c.text, c.flags, i, c.menu) == letter;
  };
  for (int i = c.item + 1; i <= n; ++i) {
    if (i >= 1 && matches(i)) return i;
  }
  for (int i = 1; i <= n; ++i) {
    if (matches(i)) return i;
  }
  return 0;
}

// Enter or Esc accepted: the modal call closes and ends, a polling call reports state 4.
PassEnd Accept(const Call& c) {
  if (c.state == kMenuModal) {
    Close();
    return PassEnd::kReturn;
  }
  // The bar stays on the screen until the caller passes kMenuClose.
  c.state = kMenuChosen;
  return PassEnd::kGoOn;
}

void MoveItem(const Call& c, int code) {
  const int n = g_bar.drop.items;
  switch (code) {
    case kKeyUp:
      // Steps over one separator: with item 3 a separator, Up from 4 gives 2. Below 1 it wraps to
      // the last item.
      c.item = IsSeparator(c.text, c.item - 1, c.menu) ? c.item - 2 : c.item - 1;
      if (c.item < 1) c.item = n;
      break;
    case kKeyDown:
      // From 0 the step below leads to the first item.
      if (c.item >= n) c.item = 0;
      c.item = IsSeparator(c.text, c.item + 1, c.menu) ? c.item + 2 : c.item + 1;
      break;
    case kKeyHome:
      c.item = 1;
      break;
    case kKeyEnd:
      c.item = n;
      break;
    default:
      break;
  }
}

PassEnd HandleKey(const Call& c) {
  const int code = KeyCode(c.key);
  const bool drop_shown = g_bar.drop.width != 0;
  if (code == kKeyEnter || code == kKeyEscape) {
    if (code == kKeyEscape || !IsDisabled(c.flags, c.item, c.menu)) {
      if (Accept(c) == PassEnd::kReturn) return PassEnd::kReturn;
    } else {
      // Enter on a disabled item is dropped, so the caller does not see it.
      c.key.clear();
    }
  } else if (code >= 32 && code <= 254) {
    if (drop_shown && code != '-') {
      const int found = FindHotLetter(c, UpperAscii(code));
      if (found != 0) {
        c.item = found;
        // A hot letter reaches the caller as Enter, like any other choice.
        c.key = CharacterKey(hw::ascii::kEnter);
        if (Accept(c) == PassEnd::kReturn) return PassEnd::kReturn;
      }
    }
  } else if (code == kKeyUp || code == kKeyDown || code == kKeyHome || code == kKeyEnd) {
    if (drop_shown) MoveItem(c, code);
  } else if (code == kKeyLeft || code == kKeyRight) {
    if (code == kKeyLeft) {
      c.menu = c.menu <= 0 ? kLastMenu : c.menu - 1;
    } else {
      c.menu = c.menu >= kLastMenu ? 0 : c.menu + 1;
    }
    OpenMenu(c);
  }
  ShowItem(c);
  return PassEnd::kGoOn;
}

PassEnd Pass(const Call& c) {
  const bool alt = gfx::AltKeyDown() != 0;
  if (alt && g_bar.alt_armed) {
    Close();
    // One zero character tells the caller that Alt closed the bar; it differs from no key and from
    // a two-character extended key.
    c.key = std::string(1, '\0');
    return PassEnd::kReturn;
  }
  if (!alt) g_bar.alt_armed = true;

  c.key = gfx::InKey();
  // Runs after InKey because a mouse choice replaces the key just read.
  FollowMouse(c);
  if (!c.key.empty() && HandleKey(c) == PassEnd::kReturn) return PassEnd::kReturn;
  g_bar.previous_menu = c.menu;
  g_bar.previous_item = c.item;
  return PassEnd::kGoOn;
}

// Asking the driver for presses also clears its count, so the click that led here is not taken as
// a choice.
void DiscardLeftPresses() {
  int status = 0;
  int count = 0;
  int x = 0;
  int y = 0;
  gfx::MouseGetPress(kLeftButton, status, count, x, y);
}

}  // namespace

void ResetMenuBarState() {
  g_bar = {};
}

void PULLDNMS(const MenuTextTable& text, const MenuFlagsTable& flags, int& menu, int& item,
              std::string& key, int& state) {
  // Out-of-range positions from the caller would index outside the tables.
  if (menu < 0 || menu > kLastMenu) menu = 0;
  if (item < 0 || item > kMaxItem) item = 0;
  const Call c{text, flags, menu, item, key, state};
  g_bar.alt_armed = gfx::AltKeyDown() == 0;
  // A call after a choice without a close in between opens the bar afresh.
  if (state == kMenuChosen) state = kMenuOpen;

  if (state == kMenuModal || state == kMenuOpen || state == kMenuRedraw) {
    // A redraw keeps the bar background saved at opening.
    if (state != kMenuRedraw) StartBar(c);
    OpenMenu(c);
    if (state != kMenuModal) state = kMenuPoll;
    g_bar.previous_menu = menu;
    g_bar.previous_item = item;
    DiscardLeftPresses();
  } else if (state == kMenuClose) {
    Close();
    g_bar.previous_menu = menu;
    g_bar.previous_item = item;
    return;
  }
  // The caller may have changed item or menu since the last call.
  if (item != g_bar.previous_item) ShowItem(c);
  if (menu != g_bar.previous_menu) OpenMenu(c);

  do {
    if (Pass(c) == PassEnd::kReturn) return;
  } while (state == kMenuModal);
}

}  // namespace ui
