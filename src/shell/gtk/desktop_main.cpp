// ostravellium: the desktop window. Its command line holds only --version
// and --help. One program per user: it is the GtkApplication "com.ostravellium.pro", so a second
// launch only brings the open window to the front and ends. The first one
// makes the window "main" and starts its page loading, then runs the setup
// step on the main thread, and only then does the main loop deliver the
// page's calls. A start-up failure is shown in a message dialog as well as
// written to standard error, since a program started from the menu has no
// terminal.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app_config.h"
#include "main/app_dirs.h"
#include "main/program_end.h"
#include "main/setup.h"
#include "shell/embedded/embedded_files.h"
#include "shell/gtk/desktop_options.h"
#include "shell/gtk/desktop_window.h"
#include "shell/gtk/startup_failure.h"
#include "shell/launcher/launcher.h"

namespace {

// The window, made at the first activation and kept for the program's life.
std::unique_ptr<shell::DesktopWindow> main_window;
// The state the window serves, closed when the program ends.
std::shared_ptr<app::AppState> app_state;

void start(GtkApplication* app) {
  // The web storage lives in the data folder, so the folder is resolved and
  // claimed before the window; a program already running on it stops this
  // one before any window shows.
  auto claimed = app::claim_data_dir();
  if (!claimed) shell::stop_with_dialog(claimed.error());
  const std::filesystem::path data_dir = claimed->path;
  // The web view's cache can be made again: it lives in the cache folder.
  auto cache_dir = app::resolve_cache_dir();
  if (!cache_dir) shell::stop_with_dialog("Failed to get app cache dir: " + cache_dir.error());
  // Made here with the program's private modes, before the web view's
  // processes can make them with theirs. A failure is the setup step's to
  // report, with its own message (the cache's is the web view's to live
  // without).
  (void)app::create_private_dirs(data_dir / "webview");
  (void)app::create_private_dirs(*cache_dir);

  main_window = std::make_unique<shell::DesktopWindow>(app, data_dir, *cache_dir, shell::embedded_files(),
                                                       shell::automation_requested());
  main_window->show();

  auto state = app::setup_app(std::move(*claimed));
  if (!state) shell::stop_with_dialog(state.error());
  (*state)->open_external = shell::open_external;
  app_state = *state;
  main_window->serve(*state);
}

// SIGINT and SIGTERM (a logout, a shutdown, Ctrl+C) end the program as
// closing its window does: the page sends its pending saves first, within the
// close's bound. Without a window there is nothing to save. The
// handler stays: a second signal while the page saves changes nothing, and
// the bound still ends the program cleanly.
gboolean close_on_signal(gpointer app) {
  if (!main_window || !main_window->close()) g_application_quit(G_APPLICATION(app));
  return G_SOURCE_CONTINUE;
}

// The first launch makes the window; a launch that found this program
// running is delivered here as one more activation.
void on_activate(GtkApplication* app, gpointer) {
  if (main_window) {
    main_window->present();
    return;
  }
  start(app);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const shell::DesktopOptions options = shell::read_desktop_options(arguments);
  if (options.action != shell::DesktopOptions::Action::OpenWindow) {
    const bool printed = options.action == shell::DesktopOptions::Action::Print;
    std::fputs(options.text.c_str(), printed ? stdout : stderr);
    return printed ? 0 : 2;
  }
  signal(SIGPIPE, SIG_IGN);
  // The window's class and application id are the desktop entry's name, so
  // docks and task bars tie the window to its entry and icon.
  const std::string identifier(config::kIdentifier);
  g_set_prgname(identifier.c_str());
  // Without a display there is nowhere to show a dialog: standard error only.
  if (!gtk_init_check(nullptr, nullptr)) {
    app::stop_program("Failed to start the desktop window: no display could be opened");
  }
  // After the display is open: opening it sets the class from the program's
  // name with its first letter capitalised.
  gdk_set_program_class(identifier.c_str());
  shell::follow_page_look();
  GtkApplication* app = gtk_application_new(identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), nullptr);
  g_unix_signal_add(SIGINT, close_on_signal, app);
  g_unix_signal_add(SIGTERM, close_on_signal, app);
  const int status = g_application_run(G_APPLICATION(app), 0, nullptr);
  app::end_program(app_state, status);
}
