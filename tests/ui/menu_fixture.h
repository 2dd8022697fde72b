// The menu bar with the program's tables, driven one call at a time.
#pragma once
#include <string>

#include "hw/cp437.h"
#include "ui/pulldnms.h"
#include "ui_fixture.h"

namespace ui_test {

// The table is indexed by item first and menu second: row 0 holds the titles, and column 0, the
// "≡" menu, gets no items. An empty string marks a place without an item.
inline ui::MenuTextTable ProgramMenuText() {
  ui::MenuTextTable t{};
  const char* const rows[3][4] = {
      {"Diagramm einlesen", "Kalibrieren", "Ausgabetabelle formatieren", "EXIT - Rückkehr zu DOS"},
      {"Handbuch einsehen", "Messen", "Farbänderung des Diagramms", ""},
      {"", "Planimetrieren", "", ""},
  };
  t[0] = {hw::Cp437("≡"), "Datei", "Diagramm", "Tools", "Beenden"};
  // Both indexes shift by one past the titles and the "≡" column: rows[2][1], "Planimetrieren",
  // lands in t[3][2], item 3 of menu 2.
  for (size_t r = 0; r < 3; ++r) {
    for (size_t c = 0; c < 4; ++c) t[r + 1][c + 1] = hw::Cp437(rows[r][c]);
  }
  return t;
}

class MenuTest : public UiTest {
 protected:
  MenuTest() {
    flags_[1][3] = 1;  // "Ausgabetabelle formatieren" is always disabled
  }

  // PULLDNMS writes the next state back into state_, so what a test reads afterwards is the
  // outcome and not its argument.
  void Call(int state) {
    state_ = state;
    ui::PULLDNMS(text_, flags_, menu_, item_, key_, state_);
  }
  void Start() { Call(1); }
  // One poll with a key waiting.
  void Key(char c) {
    PushKey(c);
    Call(3);
  }
  void Scan(uint8_t scan) {
    PushScan(scan);
    Call(3);
  }
  void MouseAt(int x, int y) {
    pc().mouse().HostMove(x, y);
    Call(3);
  }
  void Button(bool down) {
    pc().mouse().HostButton(0, down);
    Call(3);
  }
  // Menu 2 with item 3 gives 23; the digits stay separable while item_ is below 10.
  int Code() const { return menu_ * 10 + item_; }

  ui::MenuTextTable text_ = ProgramMenuText();
  ui::MenuFlagsTable flags_{};
  int menu_ = 0;
  int item_ = 0;
  std::string key_;
  int state_ = 0;
};

}  // namespace ui_test
