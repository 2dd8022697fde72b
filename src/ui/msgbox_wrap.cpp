#include "ui/msgbox_wrap.h"

namespace ui {

std::vector<std::string> WrapMessage(std::string_view text, int width) {
  // Positions are 1-based as in the wrap rule; a position beyond the text is never a blank.
  const int length = static_cast<int>(text.size());
  const int w = width < 1 ? 1 : width;
  auto blank = [&](int position) {
    return position <= length && text[size_t(position - 1)] == ' ';
  };
  auto piece = [&](int first, int end) {
    const int last = end - 1 < length ? end - 1 : length;
    return first > last ? std::string()
                        : std::string(text.substr(size_t(first - 1), size_t(last - first + 1)));
  };

  std::vector<std::string> lines;
  int s = 1;
  while (static_cast<int>(lines.size()) < kMaxMessageLines) {
    while (blank(s)) ++s;
    int e = s + w;
    while (e <= length && e > s && !blank(e)) --e;
    if (e == s && s <= length) {
      // No blank within reach: the word is cut, and its rest starts the next line.
      lines.push_back(piece(s, s + w));
      s += w;
      if (s > length) break;
      continue;
    }
    lines.push_back(piece(s, e));
    s = e + 1;
    if (e >= length) break;
  }
  return lines;
}

}  // namespace ui
