// The page's alert, confirm and prompt, shown as dialogs of the program's
// window: titled with the product's name (not the web view's stock dialog,
// titled with the page's address), the page's message, a field holding the
// prompt's default text, and the usual buttons. The page's texts and the
// answers it gets are the same as a browser's.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace shell {

// Answers `view`'s script dialogs with dialogs of `window`. The page waits
// while one is open; closing it without a choice answers as "Cancel" does.
void answer_script_dialogs(WebKitWebView* view, GtkWindow* window);

}  // namespace shell
