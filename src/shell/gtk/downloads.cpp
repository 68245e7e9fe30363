#include "shell/gtk/downloads.h"

#include <glib/gstdio.h>

#include <string>
#include <system_error>

#include "shell/gtk/download_names.h"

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
  }
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
}

}  // namespace

std::filesystem::path download_folder() {
  if (const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return configured;
  return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

void save_downloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace shell
