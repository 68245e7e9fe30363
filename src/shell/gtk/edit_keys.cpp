#include "shell/gtk/edit_keys.h"

namespace shell {
namespace {

const char* command_of(EditKey key) {
  return key == EditKey::Undo ? WEBKIT_EDITING_COMMAND_UNDO : WEBKIT_EDITING_COMMAND_REDO;
}

// Connected after the view's own handler: the view hands a key to the page
// and stops there; a key the page did not handle comes back through the
// view's handler, which then lets it go on to this one.
gboolean on_key_left_by_page(GtkWidget* widget, GdkEventKey* event, gpointer) {
  const auto key = edit_key_for(event->keyval, static_cast<GdkModifierType>(event->state));
  if (!key) return FALSE;
  webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(widget), command_of(*key));
  return TRUE;
}

void on_edit_action(GSimpleAction* action, GVariant*, gpointer view) {
  const bool undo = g_strcmp0(g_action_get_name(G_ACTION(action)), "undo") == 0;
  webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(view), command_of(undo ? EditKey::Undo : EditKey::Redo));
}

// The menu's two items, at its top, over editable text only.
gboolean on_context_menu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer) {
  if (!webkit_hit_test_result_context_is_editable(hit)) return FALSE;
  webkit_context_menu_prepend(menu, webkit_context_menu_item_new_separator());
  for (const char* name : {"redo", "undo"}) {
    GSimpleAction* action = g_simple_action_new(name, nullptr);
    g_signal_connect_object(action, "activate", G_CALLBACK(on_edit_action), view, G_CONNECT_DEFAULT);
    webkit_context_menu_prepend(menu, webkit_context_menu_item_new_from_gaction(
                                          G_ACTION(action), g_strcmp0(name, "undo") == 0 ? "Undo" : "Redo", nullptr));
    g_object_unref(action);
  }
  return FALSE;
}

}  // namespace

std::optional<EditKey> edit_key_for(guint keyval, GdkModifierType state) {
  const auto held = static_cast<GdkModifierType>(
      state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK));
  const guint key = gdk_keyval_to_lower(keyval);
  if (key == GDK_KEY_z && held == GDK_CONTROL_MASK) return EditKey::Undo;
  if (key == GDK_KEY_z && held == (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) return EditKey::Redo;
  if (key == GDK_KEY_y && held == GDK_CONTROL_MASK) return EditKey::Redo;
  return std::nullopt;
}

void handle_edit_keys(WebKitWebView* view) {
  g_signal_connect_after(view, "key-press-event", G_CALLBACK(on_key_left_by_page), nullptr);
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace shell
