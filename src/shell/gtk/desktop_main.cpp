// ostravellium: the desktop window. It reads no command line. The window
// "main" is made and its page starts loading, then the setup step runs on
// the main thread, and only then does the main loop deliver the page's calls.
#include <gtk/gtk.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "main/app_dirs.h"
#include "main/setup.h"
#include "shell/embedded/embedded_files.h"
#include "shell/gtk/desktop_window.h"
#include "shell/launcher/launcher.h"

int main() {
  signal(SIGPIPE, SIG_IGN);
  if (!gtk_init_check(nullptr, nullptr)) {
    app::stop_program("Failed to start the desktop window: no display could be opened");
  }

  // The web storage lives in the data folder, so the folder is resolved
  // before the window; the setup step resolves it again.
  auto data_dir = app::resolve_data_dir();
  if (!data_dir) app::stop_program("Failed to get app data dir: " + data_dir.error());
  // Made here with the program's private modes, before the web view's
  // processes can make them with theirs. A failure is the setup step's to
  // report, with its own message.
  (void)app::create_private_dirs(*data_dir / "webview");

  shell::DesktopWindow window(*data_dir, shell::embedded_files(), shell::automation_requested());
  window.show();

  auto state = app::setup_app();
  if (!state) app::stop_program(state.error());
  (*state)->open_external = shell::open_external;
  window.serve(*state);

  gtk_main();
  // Tasks may still run; nothing of theirs needs undoing (each storage step is
  // its own transaction), so the process ends without tearing the state down.
  std::fflush(nullptr);
  std::_Exit(0);
}
