#include "shell/gtk/desktop_window.h"

#include <cstdlib>
#include <string>

#include "app_config.h"
#include "shell/gtk/app_scheme.h"
#include "shell/gtk/close_request.h"
#include "shell/gtk/downloads.h"
#include "shell/gtk/edit_keys.h"
#include "shell/gtk/file_choosers.h"
#include "shell/gtk/file_links.h"
#include "shell/gtk/navigation_policy.h"
#include "shell/gtk/navigation_rules.h"
#include "shell/gtk/overflow_scrolling.h"
#include "shell/gtk/script_dialogs.h"

namespace shell {
namespace {

WebKitWebContext* make_context(const std::filesystem::path& data_dir, const std::filesystem::path& cache_dir,
                               std::span<const EmbeddedFile> files, bool automation) {
  const std::filesystem::path storage = data_dir / "webview";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", storage.c_str(),
                                                                   "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  register_app_scheme(context, files);
  save_downloads(context);
  if (automation) webkit_web_context_set_automation_allowed(context, TRUE);
  return context;
}

GdkPixbuf* configured_icon() {
  const auto& pixels = config::window_icon_rgba();
  GBytes* bytes = g_bytes_new_static(pixels.data(), pixels.size());
  GdkPixbuf* icon = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, config::kIconSize, config::kIconSize,
                                              config::kIconSize * 4);
  g_bytes_unref(bytes);
  return icon;
}

// The installed theme's icon, drawn at whatever size the dock asks for; the
// configured 16-pixel icon where the theme has none (a program run from its
// build folder).
void set_window_icon(GtkWindow* window) {
  const std::string name(config::kIdentifier);
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), name.c_str())) {
    gtk_window_set_icon_name(window, name.c_str());
    return;
  }
  GdkPixbuf* icon = configured_icon();
  gtk_window_set_icon(window, icon);
  g_object_unref(icon);
}

GtkWidget* make_window(GtkApplication* app, WebKitWebView* view) {
  const config::WindowEntry& entry = config::kMainWindow;
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_role(GTK_WINDOW(window), std::string(entry.label).c_str());
  gtk_window_set_title(GTK_WINDOW(window), std::string(entry.title).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), static_cast<int>(entry.width), static_cast<int>(entry.height));
  GdkGeometry limits{};
  limits.min_width = static_cast<int>(entry.min_width);
  limits.min_height = static_cast<int>(entry.min_height);
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &limits, GDK_HINT_MIN_SIZE);
  if (entry.centered) gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  set_window_icon(GTK_WINDOW(window));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // Closing the window ends the program (its application has no other
  // window), once the page has sent its pending saves (the driver closes it
  // through the view's "close").
  close_after_page_saves(window, view);
  return window;
}

WebKitWebView* on_automation_view(WebKitAutomationSession*, gpointer view) { return WEBKIT_WEB_VIEW(view); }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(config::kProductName).c_str());
  webkit_application_info_set_version(info, config::kVersionParts.major, config::kVersionParts.minor,
                                      config::kVersionParts.patch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view), view);
}

}  // namespace

void follow_page_look() {
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
}

bool automation_requested() {
  const char* value = std::getenv(kTestAutomationVariable);
  return value && std::string_view(value) == "1";
}

// The configured page, "index.html", is what the root address serves (the
// embedded lookup's empty path); the page's router then sees "/", its home,
// rather than a path it has no screen for.
std::string start_address() {
  static_assert(config::kMainWindow.page == "index.html");
  return std::string(kAppOrigin) + "/";
}

DesktopWindow::DesktopWindow(GtkApplication* app, const std::filesystem::path& data_dir,
                             const std::filesystem::path& cache_dir, std::span<const EmbeddedFile> files,
                             bool automation)
    : automation_(automation) {
  context_ = make_context(data_dir, cache_dir, files, automation);
  content_ = webkit_user_content_manager_new();
  bridge_ = std::make_unique<IpcBridge>(content_);
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", content_,
                                       "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
  guard_navigation(view_);
  scroll_boxes_with_the_page(view_);
  handle_edit_keys(view_);
  window_ = make_window(app, view_);
  // Cleared when the window is destroyed: a signal or a launch that comes
  // while the program ends meets no window.
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  answer_script_dialogs(view_, GTK_WINDOW(window_));
  open_file_links(content_, GTK_WINDOW(window_), bridge_->key());
  choose_files(content_, view_, GTK_WINDOW(window_), bridge_->key());
  if (automation) g_signal_connect(context_, "automation-started", G_CALLBACK(on_automation_started), view_);
}

// The window may outlive this object: it must not clear a pointer that is gone.
DesktopWindow::~DesktopWindow() {
  if (window_) g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
}

void DesktopWindow::show() {
  gtk_widget_show_all(window_);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
  if (!automation_) webkit_web_view_load_uri(view_, start_address().c_str());
}

void DesktopWindow::present() {
  if (window_) gtk_window_present(GTK_WINDOW(window_));
}

bool DesktopWindow::close() {
  if (!window_) return false;
  request_close(window_);
  return true;
}

}  // namespace shell
