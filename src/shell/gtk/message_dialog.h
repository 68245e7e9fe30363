// The program's own message dialogs: titled with the product's name, the
// message as their text, one "Close" button. A window of the program is their
// parent when there is one, so they stay above it.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace shell {

// A message dialog of `parent` (none: a dialog of its own), not yet shown.
GtkWidget* make_message_dialog(GtkWindow* parent, GtkMessageType type, const std::string& message);

// Shows the message and returns at once; the dialog goes when it is closed.
void show_message(GtkWindow* parent, GtkMessageType type, const std::string& message);

}  // namespace shell
