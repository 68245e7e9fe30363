/*
 * Shows the page's alert, confirm and prompt as GTK dialogs of the window, without blocking in the
 * signal handler. on_script_dialog builds the dialog and returns at once, and an OpenDialog
 * carries the page's dialog and the prompt's field to on_response, which passes the answer back
 * and frees everything.
 */
#include "shell/gtk/script_dialogs.h"

#include <string>

#include "app_config.h"

namespace shell {
namespace {

// The page's dialog travels with the window's until the person answers.
struct OpenDialog {
  WebKitScriptDialog* page_dialog;
  GtkWidget* entry;  // the prompt's field, or none
};

void on_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* open = static_cast<OpenDialog*>(data);
  // Cancel, Escape and the window's close button all arrive as some other response, so a confirm
  // answers false to each of them.
  const bool accepted = response == GTK_RESPONSE_OK;
  switch (webkit_script_dialog_get_dialog_type(open->page_dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(open->page_dialog, accepted);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // Left without "OK", the page's prompt answers null: no text set.
      if (accepted) webkit_script_dialog_prompt_set_text(open->page_dialog, gtk_entry_get_text(GTK_ENTRY(open->entry)));
      break;
    default:
      break;
  }
  // Closing tells the page the dialog is done, so the answer has to be set before it. The unref
  // then drops the reference taken in on_script_dialog, and the GTK dialog goes last because the
  // prompt's field, read above, is its child.
  webkit_script_dialog_close(open->page_dialog);
  webkit_script_dialog_unref(open->page_dialog);
  delete open;
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

// The message, worded as the page wrote it; a screen reader reads it as
// what the field is for.
GtkWidget* message_label(const char* message) {
  GtkWidget* label = gtk_label_new(message);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  return label;
}

GtkWidget* prompt_field(WebKitScriptDialog* page_dialog, GtkWidget* label) {
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), webkit_script_dialog_prompt_get_default_text(page_dialog));
  // Enter in the field triggers the dialog's default response, which make_dialog sets to OK.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  AtkObject* label_object = gtk_widget_get_accessible(label);
  AtkObject* entry_object = gtk_widget_get_accessible(entry);
  // The relation is set in both directions, so assistive tools find it from the label or from the
  // field.
  atk_object_add_relationship(label_object, ATK_RELATION_LABEL_FOR, entry_object);
  atk_object_add_relationship(entry_object, ATK_RELATION_LABELLED_BY, label_object);
  return entry;
}

GtkWidget* make_dialog(GtkWindow* window, WebKitScriptDialog* page_dialog, GtkWidget** entry) {
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(page_dialog);
  const std::string title(config::kProductName);
  GtkWidget* dialog = gtk_dialog_new_with_buttons(
      title.c_str(), window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), nullptr,
      nullptr);
  // An alert has nothing to decline and gets OK alone; confirm and prompt get both buttons.
  if (type != WEBKIT_SCRIPT_DIALOG_ALERT) gtk_dialog_add_button(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(dialog), "_OK", GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);

  GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(area), 12);
  gtk_box_set_spacing(GTK_BOX(area), 12);
  GtkWidget* label = message_label(webkit_script_dialog_get_message(page_dialog));
  gtk_box_pack_start(GTK_BOX(area), label, FALSE, FALSE, 0);
  *entry = nullptr;
  // For other types `*entry` stays null, which on_response never reads and on_script_dialog checks
  // before moving the focus.
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
    *entry = prompt_field(page_dialog, label);
    gtk_box_pack_start(GTK_BOX(area), *entry, FALSE, FALSE, 0);
  }
  return dialog;
}

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* page_dialog, gpointer window) {
  // Leaving the page ("beforeunload") keeps the web view's own dialog.
  if (webkit_script_dialog_get_dialog_type(page_dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;
  GtkWidget* entry = nullptr;
  GtkWidget* dialog = make_dialog(GTK_WINDOW(window), page_dialog, &entry);
  // The extra reference keeps the page's dialog open after this handler returns; without it WebKit
  // could end the dialog before the person answers.
  auto* open = new OpenDialog{webkit_script_dialog_ref(page_dialog), entry};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), open);
  gtk_widget_show_all(dialog);
  // The prompt's field takes the keys with its text selected, as a browser's does.
  if (entry) gtk_widget_grab_focus(entry);
  // TRUE keeps the web view from showing its own dialog as well.
  return TRUE;
}

}  // namespace

void answer_script_dialogs(WebKitWebView* view, GtkWindow* window) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), window);
}

}  // namespace shell
