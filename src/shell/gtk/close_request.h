// Closing the desktop window lets the page send what it has not stored yet:
// a close request (the window's close button, the page's window.close(), the
// driver's, SIGTERM or SIGINT) asks the page to send its pending saves, and
// the window is destroyed once the page answers, or after kCloseWaitMs
// without an answer.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace shell {

// The page's function that sends its pending saves and resolves once they
// are stored; the front-end defines it on window under this name.
inline constexpr const char* kSavePendingFunction = "__OSTRAVELLIUM_SAVE_PENDING__";

// The longest a close waits for the page's answer, in milliseconds.
inline constexpr guint kCloseWaitMs = 2000;

// The script the close request runs in the page: it awaits the function
// when the page has one.
const char* save_pending_script();

// Routes the window's and the view's close requests through the page's
// pending saves. Repeated requests while one waits change nothing.
void close_after_page_saves(GtkWidget* window, WebKitWebView* view);

// A close request of the program's own (a signal), taking the same road as
// the window's close button. The window must have been routed through
// close_after_page_saves; it need not be shown.
void request_close(GtkWidget* window);

}  // namespace shell
