// The command bridge of the desktop window: the user script with this run's
// key, and the script message handler that feeds the page's calls to the
// dispatcher and sends each answer back exactly once, on the main thread.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "main/app_state.h"

namespace shell {

class IpcBridge {
 public:
  // Makes a fresh key, injects the script into the top frame at document
  // start and registers the handler with reply on `manager`.
  explicit IpcBridge(WebKitUserContentManager* manager);
  IpcBridge(const IpcBridge&) = delete;
  IpcBridge& operator=(const IpcBridge&) = delete;

  // Calls are served from here on; before it they are refused (the setup
  // step runs before the main loop, so none arrives earlier).
  void serve(std::shared_ptr<app::AppState> state);

  // This run's key, for the window's other page messages to check.
  const std::string& key() const { return key_; }

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);
  void handle(JSCValue* message, WebKitScriptMessageReply* reply);

  std::string key_;
  std::shared_ptr<app::AppState> state_;
};

}  // namespace shell
