// The full-screen crosshair: one vertical and one horizontal line drawn with exclusive-or, so
// drawing a line again takes it off and the picture under it is never saved.
#pragma once

namespace digitise {

class CrosshairLines {
 public:
  // Puts the lines through (x, y), moving only a line whose place changed.
  void MoveTo(int x, int y);
  // Takes both lines off; the screen is then as it was before the first MoveTo.
  void Remove();
  bool drawn() const { return drawn_; }

 private:
  bool drawn_ = false;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace digitise
