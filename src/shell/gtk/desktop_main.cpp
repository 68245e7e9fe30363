// ostravellium: the desktop window. It reads no command line. One program
// per user: it is the GtkApplication "com.ostravellium.pro", so a second
// launch only brings the open window to the front and ends. The first one
// makes the window "main" and starts its page loading, then runs the setup
// step on the main thread, and only then does the main loop deliver the
// page's calls.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app_config.h"
#include "main/app_dirs.h"
#include "main/program_end.h"
#include "main/setup.h"
#include "shell/embedded/embedded_files.h"
#include "shell/gtk/desktop_window.h"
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
  if (!claimed) app::stop_program(claimed.error());
  const std::filesystem::path data_dir = claimed->path;
  // Made here with the program's private modes, before the web view's
  // processes can make them with theirs. A failure is the setup step's to
  // report, with its own message.
  (void)app::create_private_dirs(data_dir / "webview");

  main_window = std::make_unique<shell::DesktopWindow>(app, data_dir, shell::embedded_files(),
                                                       shell::automation_requested());
  main_window->show();

  auto state = app::setup_app(std::move(*claimed));
  if (!state) app::stop_program(state.error());
  (*state)->open_external = shell::open_external;
  app_state = *state;
  main_window->serve(*state);
}

// SIGINT and SIGTERM end the program as closing its window does.
gboolean quit_on_signal(gpointer app) {
  g_application_quit(G_APPLICATION(app));
  return G_SOURCE_REMOVE;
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

int main() {
  signal(SIGPIPE, SIG_IGN);
  // The window's class and application id are the desktop entry's name, so
  // docks and task bars tie the window to its entry and icon.
  const std::string identifier(config::kIdentifier);
  g_set_prgname(identifier.c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    app::stop_program("Failed to start the desktop window: no display could be opened");
  }
  // After the display is open: opening it sets the class from the program's
  // name with its first letter capitalised.
  gdk_set_program_class(identifier.c_str());
  GtkApplication* app = gtk_application_new(identifier.c_str(), G_APPLICATION_FLAGS_NONE);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), nullptr);
  g_unix_signal_add(SIGINT, quit_on_signal, app);
  g_unix_signal_add(SIGTERM, quit_on_signal, app);
  const int status = g_application_run(G_APPLICATION(app), 0, nullptr);
  app::end_program(app_state, status);
}
