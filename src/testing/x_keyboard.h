// Test helper: key presses made through the X server's test extension, as a
// keyboard makes them, for the keys the desktop window itself must see.
// WebDriver's keys are handed by the engine straight to the page, past the
// window's own key handling (where Undo and Redo are): a test of those keys
// presses them here, into the X server the program runs on.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

class XKeyboard {
 public:
  // Connects to `display` with the X authority file given; throws when it cannot.
  XKeyboard(const std::string& display, const std::string& xauthority);
  ~XKeyboard();
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  // Moves the pointer to a point of the screen (the window under it takes the keys).
  void point_at(int x, int y);
  // Presses the keys in order and releases them in the reverse order, each
  // key a keysym name ("Control_L", "Shift_L", "z"), then waits `gap`; the
  // server has them all when it returns.
  void chord(const std::vector<std::string>& keysyms, std::chrono::milliseconds gap);

 private:
  void* display_ = nullptr;  // Display*, kept out of this header (Xlib's macros)
};

}  // namespace testing_support
