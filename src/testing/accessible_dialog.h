// Test helper: a dialog of a program under test, found and answered as a
// person with a screen reader would, through the accessibility bus of a
// session bus (testdata/answer_dialog.py over AT-SPI).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace testing_support {

struct DialogAnswer {
  // What the dialog held, as one JSON text: {"role", "name", "labels",
  // "fields", "buttons"}; empty when no such dialog came.
  std::string seen;
  // How it was drawn, when asked: {"look": {"text_top", "lightness"}}.
  std::string look;
  bool answered = false;
  std::string log;  // everything the helper printed, for a failing test
};

// Waits up to the one deadline for a dialog (role dialog or alert) whose
// accessible name is `name`, then types `text` into its field (when given)
// and presses the button named `press` (when given). With the program's
// display (DISPLAY and XAUTHORITY), it also looks at how the dialog is drawn.
DialogAnswer answer_dialog(const std::string& bus_address, const std::string& name,
                           const std::optional<std::string>& text, const std::optional<std::string>& press,
                           const std::map<std::string, std::string>& display = {});

// Whether the helper can run: Debian's python3 with its GObject bindings.
bool accessible_dialogs_available();

}  // namespace testing_support
