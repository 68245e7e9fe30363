// Undo and redo of the page's editing in the desktop window. The web view
// runs an editing command only when the program asks for it: the engine maps
// no key to Undo or Redo, so the window does, for the keys the page left
// alone (a page that handles Ctrl+Z itself, as the whiteboard does, keeps
// it), and its context menu over editable text offers both.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>

namespace shell {

enum class EditKey { Undo, Redo };

// The editing command of a key press: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y
// redo; any other key (or other modifiers held) is none.
std::optional<EditKey> edit_key_for(guint keyval, GdkModifierType state);

// Runs Undo and Redo in `view` for those keys once the page has not handled
// them, and adds "Undo" and "Redo" to its context menu over editable text.
void handle_edit_keys(WebKitWebView* view);

}  // namespace shell
