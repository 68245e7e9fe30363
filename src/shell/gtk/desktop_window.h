// The desktop window's folder, by file: the page's scheme (`app_scheme`), the
// command bridge (`ipc_bridge`, `bridge_script`), the user scripts through
// which the page posts to the window (`page_scripts`), the navigation rules,
// downloads with the message naming the saved file or why it was not saved (`downloads`,
// `download_names`), the page's alert, confirm and prompt as the window's own
// dialogs (`script_dialogs`), file attachments opened through the launcher
// and never run (`file_links`, `attachment_opening`), the start-up failure
// dialog, the command line (`desktop_options`: `--version`, `--help`), the
// page's file pickers as choosers titled by what they pick (`file_choosers`),
// the text fields of the user scripts' messages (`script_message_texts`),
// and a close that first lets the page send its pending saves
// (`close_request`).
//
// The desktop shell's one window "main" and its web view, built from the
// application configuration: the web context with persistent storage in
// data_dir/webview/ and its cache in the cache folder, the program's scheme, downloads, the command bridge and
// the navigation rules.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <span>

#include "main/app_state.h"
#include "shell/embedded/embedded_files.h"
#include "shell/gtk/ipc_bridge.h"

namespace shell {

// The environment variable that lets WebKitWebDriver drive the window. Only
// tests set it (to "1"); the window then waits for the driver's session and
// loads no page of its own.
inline constexpr const char* kTestAutomationVariable = "OSTRAVELLIUM_TEST_AUTOMATION";
bool automation_requested();

// The page has one look, dark: the window's frame and every dialog of the
// program take GTK's dark variant to match it, from the first one shown.
void follow_page_look();

// The address the window opens: the configured page at our origin.
std::string start_address();

class DesktopWindow {
 public:
  // The window belongs to `app`: the program ends when it is closed.
  DesktopWindow(GtkApplication* app, const std::filesystem::path& data_dir, const std::filesystem::path& cache_dir,
                std::span<const EmbeddedFile> files, bool automation);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Shows the window; loads the configured page unless under automation.
  void show();
  // Brings the shown window to the front (a second launch of the program).
  void present();
  // Closes the window as its close button does: the page's pending saves
  // first, within the close's bound; the program ends with the window.
  // False (nothing done) once the window is gone.
  bool close();
  // Hands the state to the bridge: calls are served from then on.
  void serve(std::shared_ptr<app::AppState> state) { bridge_->serve(std::move(state)); }

 private:
  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  std::unique_ptr<IpcBridge> bridge_;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  bool automation_ = false;
};

}  // namespace shell
