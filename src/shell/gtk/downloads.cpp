#include "shell/gtk/downloads.h"

#include <glib/gstdio.h>

#include <string>
#include <system_error>

#include "shell/gtk/download_names.h"
#include "shell/gtk/message_dialog.h"

namespace shell {
namespace {

// Kept on each download: the file reserved for it, the folder and name it
// was meant for, and whether what became of it has been told.
constexpr const char* kReservedPath = "ostravellium-reserved-path";
constexpr const char* kMeantFolder = "ostravellium-meant-folder";
constexpr const char* kMeantName = "ostravellium-meant-name";
constexpr const char* kTold = "ostravellium-told";

// The page's function that hears what became of a download it offered, by
// its object address (offerDownload.ts): "" when saved, else why not.
constexpr const char* kTellPageScript =
    "const told = window.__OSTRAVELLIUM_DOWNLOAD_TOLD__;\n"
    "if (typeof told === 'function') told(address, failure);\n"
    "return true;";

const char* data_text(WebKitDownload* download, const char* key) {
  return static_cast<const char*>(g_object_get_data(G_OBJECT(download), key));
}

void keep_text(WebKitDownload* download, const char* key, const std::string& text) {
  g_object_set_data_full(G_OBJECT(download), key, g_strdup(text.c_str()), g_free);
}

// Tells the person in a dialog of the download's window, and the page that
// offered it, once per download.
void tell(WebKitDownload* download, GtkMessageType type, const std::string& message, const std::string& failure) {
  if (g_object_get_data(G_OBJECT(download), kTold)) return;
  g_object_set_data(G_OBJECT(download), kTold, GINT_TO_POINTER(1));
  WebKitWebView* view = webkit_download_get_web_view(download);
  GtkWidget* top = view ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
  show_message(top && gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr, type, message);
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* address = request ? webkit_uri_request_get_uri(request) : nullptr;
  if (!view || !address) return;
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "address", "s", address);
  g_variant_dict_insert(&arguments, "failure", "s", failure.c_str());
  webkit_web_view_call_async_javascript_function(view, kTellPageScript, -1, g_variant_dict_end(&arguments), nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
}

void tell_failure(WebKitDownload* download, const std::string& reason) {
  const char* folder = data_text(download, kMeantFolder);
  const char* name = data_text(download, kMeantName);
  const std::string message =
      failed_download_message(name ? name : "download", folder ? folder : download_folder().string(), reason);
  tell(download, GTK_MESSAGE_ERROR, message, message);
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  const std::filesystem::path folder = download_folder();
  const std::string name = sanitise_download_name(suggested ? suggested : "");
  keep_text(download, kMeantFolder, folder.string());
  keep_text(download, kMeantName, name);
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  auto reserved = reserve_download_file(folder, name);
  if (!reserved) {
    // The folder's own fault (a file in its place, no permission) says more
    // than the file's that follows from it.
    tell_failure(download, made ? made.message() : reserved.error());
    webkit_download_cancel(download);
    return TRUE;
  }
  keep_text(download, kReservedPath, reserved->string());
  gchar* uri = g_filename_to_uri(reserved->c_str(), nullptr, nullptr);
  // The empty file is ours, made just now: the download may write over it.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void on_failed(WebKitDownload* download, GError* error, gpointer) {
  // A failed or cancelled download leaves no empty or partial file behind.
  if (const char* path = data_text(download, kReservedPath)) {
    g_unlink(path);
    g_object_set_data(G_OBJECT(download), kReservedPath, nullptr);
  }
  tell_failure(download, error && error->message ? error->message : "the download failed");
}

// "finished" follows "failed" too; a failed download's path is gone by then.
void on_finished(WebKitDownload* download, gpointer) {
  const char* saved = data_text(download, kReservedPath);
  if (!saved) return;
  tell(download, GTK_MESSAGE_INFO, saved_download_message(saved), "");
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace

std::string saved_download_message(const std::filesystem::path& saved) {
  return "Saved \u201c" + saved.filename().string() + "\u201d in " + saved.parent_path().string() + ".";
}

std::string failed_download_message(const std::string& name, const std::filesystem::path& folder,
                                    const std::string& reason) {
  std::string cause = reason;
  while (!cause.empty() && cause.back() == '.') cause.pop_back();
  return "Could not save \u201c" + name + "\u201d in " + folder.string() + ": " + cause + ".";
}

std::filesystem::path download_folder() {
  if (const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return configured;
  return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

void save_downloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace shell
