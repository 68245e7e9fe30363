/*
 * Builds the shared wrapper of the page's scripts as text and adds finished scripts to the content
 * manager.
 */
#include "shell/gtk/page_scripts.h"

namespace shell {

std::string keyed_page_script(std::string_view handler, std::string_view key, std::string_view body) {
  std::string script = R"JS((function () {
  "use strict";
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers.)JS";
  // Pasted in as a property name, so it must be a plain JavaScript identifier.
  script += handler;
  script += R"JS(;
  if (!handler) return;
  var key = ")JS";
  // Pasted unescaped between quotes: a key must hold no quote, backslash or line break.
  script += key;
  script += R"JS(";
  var post = handler.postMessage.bind(handler);
)JS";
  script += body;
  script += "})();\n";
  return script;
}

void add_page_script(WebKitUserContentManager* manager, const std::string& source) {
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  // The manager holds its own reference, so ours can go.
  webkit_user_script_unref(script);
}

}  // namespace shell
