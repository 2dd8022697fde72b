// The window system's events as the window tests push them into a fake display.
#pragma once
#include "front/window_display.h"

namespace front {

inline WindowEvent KeyEvent(WindowEvent::Type type, WindowKey key, char character = 0) {
  WindowEvent event;
  event.type = type;
  event.key = key;
  event.character = character;
  return event;
}

inline WindowEvent KeyDown(WindowKey key, char character = 0) {
  return KeyEvent(WindowEvent::Type::kKeyDown, key, character);
}

inline WindowEvent TextEvent(const char* utf8) {
  WindowEvent event;
  event.type = WindowEvent::Type::kText;
  event.text = utf8;
  return event;
}

inline WindowEvent MotionEvent(int x, int y) {
  WindowEvent event;
  event.type = WindowEvent::Type::kMotion;
  event.x = x;
  event.y = y;
  return event;
}

// `button` 0 left, 1 right, others as the window system numbers them.
inline WindowEvent ButtonEvent(bool down, int button, int x, int y) {
  WindowEvent event = MotionEvent(x, y);
  event.type = WindowEvent::Type::kButton;
  event.down = down;
  event.button = button;
  return event;
}

}  // namespace front
