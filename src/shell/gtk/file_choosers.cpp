/*
 * Opens the page's file fields in a native chooser titled after the field that was clicked. A
 * script in the page posts that title, which one shared record holds until the web view asks for a
 * chooser; the request takes the title and clears it. The chooser runs without blocking, and its
 * response hands the files, or a cancel, back to the request. A title that arrives after the
 * request comes too late for that chooser.
 */
#include "shell/gtk/file_choosers.h"

#include <vector>

#include "shell/gtk/page_scripts.h"
#include "shell/gtk/script_message_texts.h"
#include "shell/run_key/run_key.h"

namespace shell {
namespace {

struct FileFields {
  GtkWindow* window;
  std::string key;
  // The title the last clicked field gave, taken by the chooser it opens.
  std::string title;
};

// One open chooser and the page's request it answers.
struct OpenChooser {
  GtkFileChooserNative* chooser;
  WebKitFileChooserRequest* request;
};

void on_file_field(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* fields = static_cast<FileFields*>(data);
  JSCValue* message = webkit_javascript_result_get_js_value(result);
  if (!message || !jsc_value_is_object(message)) return;
  const auto key = text_property(message, "key");
  const auto title = text_property(message, "title");
  // A message with a wrong key or a missing field leaves the stored title as it was.
  if (!key || !same_key(*key, fields->key) || !title) return;
  fields->title = *title;
}

void on_chosen(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* open = static_cast<OpenChooser*>(data);
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    // Borrows the strings of the list and ends in a null, as WebKit expects, so the list is freed
    // only after the call.
    std::vector<const gchar*> files;
    for (GSList* name = names; name; name = name->next) files.push_back(static_cast<const gchar*>(name->data));
    files.push_back(nullptr);
    webkit_file_chooser_request_select_files(open->request, files.data());
    g_slist_free_full(names, g_free);
  } else {
    // Any response other than accept still answers the request, so it is not left pending.
    webkit_file_chooser_request_cancel(open->request);
  }
  g_object_unref(open->request);
  g_object_unref(open->chooser);
  delete open;
}

gboolean on_run_file_chooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data) {
  auto* fields = static_cast<FileFields*>(data);
  const std::string title = fields->title.empty() ? kUntitledChooser : fields->title;
  // Cleared so that a chooser opened without a new title does not inherit this one.
  fields->title.clear();
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(title.c_str(), fields->window, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser),
                                       webkit_file_chooser_request_get_select_multiple(request));
  // The field's accepted types, as the web view's own chooser offers them.
  if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request)) {
    gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(chooser), filter);
  }
  // The request is referenced because the answer comes after this handler has returned; on_chosen
  // releases it, the chooser and this record.
  auto* open = new OpenChooser{chooser, WEBKIT_FILE_CHOOSER_REQUEST(g_object_ref(request))};
  g_signal_connect(chooser, "response", G_CALLBACK(on_chosen), open);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  // TRUE tells WebKit the request is taken, so it opens no chooser of its own.
  return TRUE;
}

}  // namespace

// The title falls back from the title attribute to aria-label, then the first label's text, then
// empty. Listening in the capture phase hears the click before the field's own handlers can stop
// it.
std::string file_field_script(std::string_view key) {
  return keyed_page_script(kFileFieldHandler, key, R"JS(  var FieldType = HTMLInputElement;
  var attribute = Element.prototype.getAttribute;
  // A picker is opened by a click on its field (a label's click, or the
  // page's own field.click(), reaches the field as one).
  document.addEventListener("click", function (event) {
    var field = event.target;
    if (!(field instanceof FieldType) || field.type !== "file") return;
    var label = field.labels && field.labels.length ? field.labels[0].textContent : "";
    var title = attribute.call(field, "title") || attribute.call(field, "aria-label") || label || "";
    post({ key: key, title: String(title).trim() });
  }, true);
)JS");
}

void choose_files(WebKitUserContentManager* manager, WebKitWebView* view, GtkWindow* window, std::string key) {
  // The script needs the key here, before it is moved into the record below.
  add_page_script(manager, file_field_script(key));
  webkit_user_content_manager_register_script_message_handler(manager, kFileFieldHandler);
  // Kept for the window's life, which is the program's.
  auto* fields = new FileFields{window, std::move(key), {}};
  // The detail after "::" limits the signal to messages posted to this handler.
  const std::string signal = std::string("script-message-received::") + kFileFieldHandler;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_file_field), fields);
  g_signal_connect(view, "run-file-chooser", G_CALLBACK(on_run_file_chooser), fields);
}

}  // namespace shell
