// The pull-down menu bar.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace ui {

inline constexpr int kMenuRows = 7;     // row 0 titles, rows 1..6 items
inline constexpr int kMenuColumns = 5;  // column 0 the system menu
using MenuTextTable = std::array<std::array<std::string, kMenuColumns>, kMenuRows>;
using MenuFlagsTable = std::array<std::array<int16_t, kMenuColumns>, kMenuRows>;

// Texts in code page 437; key is the key string of the last pass.
void PULLDNMS(const MenuTextTable& text, const MenuFlagsTable& flags, int& menu, int& item,
              std::string& key, int& state);

}  // namespace ui
