#include "shell/gtk/close_request.h"

#include <string>

namespace shell {
namespace {

constexpr const char* kClosingKey = "ostravellium-closing";

// One window's close: started at the first request, ended by the page's
// answer or the timer, whichever comes first. Owned by the window object
// (freed when it is finalised); the page's pending answer holds a reference
// to the window, so the answer never meets a freed record.
struct Closing {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  bool waiting = false;
  bool done = false;
  guint timer = 0;
};

void stop_timer(Closing* closing) {
  if (closing->timer != 0) g_source_remove(closing->timer);
  closing->timer = 0;
}

void finish(Closing* closing) {
  if (closing->done) return;
  closing->done = true;
  stop_timer(closing);
  gtk_widget_destroy(closing->window);
}

gboolean on_wait_over(gpointer data) {
  auto* closing = static_cast<Closing*>(data);
  closing->timer = 0;
  finish(closing);
  return G_SOURCE_REMOVE;
}

void on_page_answered(GObject* view, GAsyncResult* result, gpointer data) {
  auto* window = static_cast<GtkWidget*>(data);
  auto* closing = static_cast<Closing*>(g_object_get_data(G_OBJECT(window), kClosingKey));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value) g_object_unref(value);
  // A page that failed to answer closes the window as well: it has had its turn.
  if (error) g_error_free(error);
  if (closing) finish(closing);
  g_object_unref(window);
}

void begin(Closing* closing) {
  if (closing->waiting || closing->done) return;
  closing->waiting = true;
  closing->timer = g_timeout_add(kCloseWaitMs, on_wait_over, closing);
  g_object_ref(closing->window);
  webkit_web_view_call_async_javascript_function(closing->view, save_pending_script(), -1, nullptr, nullptr, nullptr,
                                                 nullptr, on_page_answered, closing->window);
}

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
  begin(static_cast<Closing*>(data));
  return TRUE;  // the window goes once the page has answered
}

void on_view_close(WebKitWebView*, gpointer data) { begin(static_cast<Closing*>(data)); }

void on_window_destroy(GtkWidget*, gpointer data) {
  auto* closing = static_cast<Closing*>(data);
  closing->done = true;
  stop_timer(closing);
}

}  // namespace

const char* save_pending_script() {
  static const std::string script = std::string("const save = window.") + kSavePendingFunction +
                                    ";\n"
                                    "if (typeof save === 'function') await save();\n"
                                    "return true;";
  return script.c_str();
}

void close_after_page_saves(GtkWidget* window, WebKitWebView* view) {
  auto* closing = new Closing{window, view};
  g_object_set_data_full(G_OBJECT(window), kClosingKey, closing,
                         [](gpointer data) { delete static_cast<Closing*>(data); });
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), closing);
  g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), closing);
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), closing);
}

void request_close(GtkWidget* window) {
  if (auto* closing = static_cast<Closing*>(g_object_get_data(G_OBJECT(window), kClosingKey))) begin(closing);
}

}  // namespace shell
