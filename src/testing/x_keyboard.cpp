/*
 * Sends pointer motion and key events to an X server through its XTest extension, over one
 * connection held for the object's lifetime. Requests collect in Xlib's buffer, so each public
 * action ends with a sync that sends them and waits until the server has processed them.
 */
#include "testing/x_keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdlib.h>

#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

Display* as_display(void* display) { return static_cast<Display*>(display); }

}  // namespace

XKeyboard::XKeyboard(const std::string& display, const std::string& xauthority) {
  // Xlib reads the authority file's name from the environment only.
  setenv("XAUTHORITY", xauthority.c_str(), 1);
  display_ = XOpenDisplay(display.c_str());
  if (!display_) throw std::runtime_error("cannot open the X display " + display);
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(as_display(display_), &event, &error, &major, &minor)) {
    // The destructor does not run when a constructor throws, so the connection is closed here.
    XCloseDisplay(as_display(display_));
    throw std::runtime_error("the X display " + display + " has no test extension");
  }
}

XKeyboard::~XKeyboard() {
  if (display_) XCloseDisplay(as_display(display_));
}

void XKeyboard::point_at(int x, int y) {
  // Screen -1 means the one the pointer is on now.
  XTestFakeMotionEvent(as_display(display_), -1, x, y, CurrentTime);
  XSync(as_display(display_), False);
}

void XKeyboard::chord(const std::vector<std::string>& keysyms, std::chrono::milliseconds gap) {
  std::vector<KeyCode> codes;
  // All names are resolved before the first press, so an unknown one throws without leaving a key
  // held down.
  for (const std::string& name : keysyms) {
    const KeySym sym = XStringToKeysym(name.c_str());
    // A key code names a physical key without its modifiers, so a shifted character needs
    // "Shift_L" listed as well.
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(as_display(display_), sym);
    if (code == 0) throw std::runtime_error("no key for " + name);
    codes.push_back(code);
  }
  for (KeyCode code : codes) XTestFakeKeyEvent(as_display(display_), code, True, CurrentTime);
  for (auto code = codes.rbegin(); code != codes.rend(); ++code)
    XTestFakeKeyEvent(as_display(display_), *code, False, CurrentTime);
  XSync(as_display(display_), False);
  std::this_thread::sleep_for(gap);
}

}  // namespace testing_support
