#include "shell/gtk/downloads.h"

#include <glib/gstdio.h>

#include <string>
#include <system_error>

#include "shell/gtk/download_names.h"
#include "shell/gtk/message_dialog.h"

namespace shell {
namespace {

constexpr const char* kReservedPath = "ostravellium-reserved-path";

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  const std::filesystem::path folder = download_folder();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  auto reserved = reserve_download_file(folder, sanitise_download_name(suggested ? suggested : ""));
  if (!reserved) {
    webkit_download_cancel(download);
    return TRUE;
  }
  g_object_set_data_full(G_OBJECT(download), kReservedPath, g_strdup(reserved->c_str()), g_free);
  gchar* uri = g_filename_to_uri(reserved->c_str(), nullptr, nullptr);
  // The empty file is ours, made just now: the download may write over it.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void on_failed(WebKitDownload* download, GError*, gpointer) {
  // A failed or cancelled download leaves no empty or partial file behind.
  if (const auto* path = static_cast<const char*>(g_object_get_data(G_OBJECT(download), kReservedPath))) {
    g_unlink(path);
    g_object_set_data(G_OBJECT(download), kReservedPath, nullptr);
  }
}

// "finished" follows "failed" too; a failed download's path is gone by then.
void on_finished(WebKitDownload* download, gpointer) {
  const auto* saved = static_cast<const char*>(g_object_get_data(G_OBJECT(download), kReservedPath));
  if (!saved) return;
  WebKitWebView* view = webkit_download_get_web_view(download);
  GtkWidget* top = view ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
  show_message(top && gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr, GTK_MESSAGE_INFO,
               saved_download_message(saved));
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

std::filesystem::path download_folder() {
  if (const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return configured;
  return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

void save_downloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace shell
