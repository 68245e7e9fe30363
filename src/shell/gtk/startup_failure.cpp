#include "shell/gtk/startup_failure.h"

#include <gtk/gtk.h>

#include "main/setup.h"
#include "shell/gtk/message_dialog.h"

namespace shell {

void stop_with_dialog(const std::string& message) {
  // Standard error first: a run from a terminal or a test reads it there,
  // whatever becomes of the dialog.
  app::report_startup_failure(message);
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) gtk_widget_hide(GTK_WIDGET(w->data));
  g_list_free(windows);
  GtkWidget* dialog = make_message_dialog(nullptr, GTK_MESSAGE_ERROR, message);
  gtk_dialog_run(GTK_DIALOG(dialog));
  app::exit_after_startup_failure();
}

}  // namespace shell
