#include "shell/gtk/attachment_opening.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "shell/gtk/message_dialog.h"
#include "shell/launcher/launcher.h"

namespace shell {
namespace {

// Types whose default application runs the file rather than shows it (a
// Windows program under an emulator, a Java archive, an installer), beyond
// those GIO itself calls executable.
constexpr std::array<const char*, 7> kRunnableTypes = {
    "application/x-desktop",      "application/x-ms-dos-executable", "application/x-msdownload",    "application/x-msi",
    "application/x-java-archive", "application/x-java-jnlp-file",    "application/vnd.flatpak.ref",
};

// The type the launcher will see: from the file's name and its first bytes,
// as GIO reads it for xdg-open.
std::string content_type_of(const std::filesystem::path& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  GFileInfo* info =
      g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
  std::string type;
  if (info) {
    if (const char* found = g_file_info_get_content_type(info)) type = found;
    g_object_unref(info);
  }
  g_object_unref(file);
  return type;
}

bool could_be_run(const std::string& type) {
  if (type.empty()) return false;
  for (const char* runnable : kRunnableTypes) {
    if (g_content_type_is_a(type.c_str(), runnable)) return true;
  }
  // GIO counts every text as possibly executable (a script); plain texts
  // open in an editor, scripts are refused below by their type.
  if (g_content_type_is_a(type.c_str(), "text/plain")) {
    return g_content_type_is_a(type.c_str(), "application/x-shellscript") ||
           g_content_type_is_a(type.c_str(), "application/x-executable");
  }
  return g_content_type_can_be_executable(type.c_str());
}

}  // namespace

ov::Outcome<std::string> openable_attachment(std::string_view address) {
  const std::string text(address);
  GError* error = nullptr;
  gchar* host = nullptr;
  // Refuses any address but a local file's: another scheme, a query or a
  // fragment, or a host other than this computer's, whose path names a file
  // over there (the launcher would open the same path here).
  gchar* local = g_filename_from_uri(text.c_str(), &host, &error);
  const bool elsewhere = host && std::string_view(host) != "localhost";
  g_free(host);
  if (!local || elsewhere) {
    g_clear_error(&error);
    g_free(local);
    return std::unexpected("\"" + text + "\" is not the address of a file on this computer.");
  }
  const std::filesystem::path named(local);
  g_free(local);
  std::error_code failure;
  const std::filesystem::path path = std::filesystem::canonical(named, failure);
  if (failure) return std::unexpected(named.string() + " does not exist.");
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::unexpected(named.string() + " cannot be read.");
  if (!S_ISREG(status.st_mode)) return std::unexpected(named.string() + " is not a regular file.");
  if ((status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 || could_be_run(content_type_of(path))) {
    return std::unexpected(named.string() + " is a program or could be run as one; it is never opened from a note.");
  }
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) return std::unexpected(named.string() + " cannot be opened.");
  std::string opened = uri;
  g_free(uri);
  return opened;
}

void open_attachment(GtkWindow* window, std::string_view address) {
  auto opened = openable_attachment(address);
  if (opened) {
    auto started = start_launcher(*opened);
    if (started) return;
    opened = std::unexpected("the program that opens files did not start: " + started.error());
  }
  show_message(window, GTK_MESSAGE_WARNING, "The attachment was not opened: " + opened.error());
}

}  // namespace shell
