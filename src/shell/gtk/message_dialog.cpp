#include "shell/gtk/message_dialog.h"

#include "app_config.h"

namespace shell {

GtkWidget* make_message_dialog(GtkWindow* parent, GtkMessageType type, const std::string& message) {
  GtkWidget* dialog = gtk_message_dialog_new(parent, parent ? GTK_DIALOG_DESTROY_WITH_PARENT : GtkDialogFlags{}, type,
                                             GTK_BUTTONS_CLOSE, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), std::string(config::kProductName).c_str());
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
  return dialog;
}

void show_message(GtkWindow* parent, GtkMessageType type, const std::string& message) {
  // Not modal: the window stays usable while the message is read.
  GtkWidget* dialog = make_message_dialog(parent, type, message);
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show_all(dialog);
}

}  // namespace shell
