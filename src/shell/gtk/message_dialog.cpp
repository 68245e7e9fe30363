#include "shell/gtk/message_dialog.h"

#include "app_config.h"

namespace shell {

namespace {

// The room above the message that GTK's message dialog has from the empty
// title bar it sets where dialogs use header bars (GNOME's setting); without
// one its text would touch the top edge.
constexpr int kTextTopMargin = 20;

}  // namespace

GtkWidget* make_message_dialog(GtkWindow* parent, GtkMessageType type, const std::string& message) {
  GtkWidget* dialog = gtk_message_dialog_new(parent, parent ? GTK_DIALOG_DESTROY_WITH_PARENT : GtkDialogFlags{}, type,
                                             GTK_BUTTONS_NONE, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), std::string(config::kProductName).c_str());
  // Worded as the message is, in English, not in GTK's translation of it.
  gtk_dialog_add_button(GTK_DIALOG(dialog), "_Close", GTK_RESPONSE_CLOSE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
  if (!gtk_window_get_titlebar(GTK_WINDOW(dialog))) {
    gtk_widget_set_margin_top(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog)), kTextTopMargin);
  }
  return dialog;
}

void show_message(GtkWindow* parent, GtkMessageType type, const std::string& message) {
  // Not modal: the window stays usable while the message is read.
  GtkWidget* dialog = make_message_dialog(parent, type, message);
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show_all(dialog);
}

}  // namespace shell
