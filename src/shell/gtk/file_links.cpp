/*
 * Turns a click on a `file:` link into a script message, and that message into a call of
 * open_attachment. The key kept in FileLinks is the one written into the script, so both ends
 * compare the same text; a message that doesn't match is dropped without an answer.
 */
#include "shell/gtk/file_links.h"

#include <optional>

#include "shell/gtk/attachment_opening.h"
#include "shell/gtk/page_scripts.h"
#include "shell/gtk/script_message_texts.h"
#include "shell/run_key/run_key.h"

namespace shell {
namespace {

struct FileLinks {
  GtkWindow* window;
  std::string key;
};

void on_file_link(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  const auto* links = static_cast<const FileLinks*>(data);
  JSCValue* message = webkit_javascript_result_get_js_value(result);
  if (!message || !jsc_value_is_object(message)) return;
  const auto key = text_property(message, "key");
  const auto address = text_property(message, "address");
  // The order matters: `key` is tested before it is dereferenced for same_key, and `address`
  // before the call below.
  if (!key || !same_key(*key, links->key) || !address) return;
  open_attachment(links->window, *address);
}

}  // namespace

std::string file_link_script(std::string_view key) {
  return keyed_page_script(kFileLinkHandler, key, R"JS(  var closest = Element.prototype.closest;
  document.addEventListener("click", function (event) {
    if (event.button !== 0 || !(event.target instanceof Element)) return;
    var link = closest.call(event.target, "a[href]");
    if (!link) return;
    var address = String(link.href);
    if (address.slice(0, 5).toLowerCase() !== "file:") return;
    event.preventDefault();
    post({ key: key, address: address });
  }, true);
)JS");
}

void open_file_links(WebKitUserContentManager* manager, GtkWindow* window, std::string key) {
  // The script takes its copy of `key` before the move below empties it.
  add_page_script(manager, file_link_script(key));
  webkit_user_content_manager_register_script_message_handler(manager, kFileLinkHandler);
  // Kept for the window's life, which is the program's.
  auto* links = new FileLinks{window, std::move(key)};
  // The detail after "::" limits the callback to messages of this one handler.
  const std::string signal = std::string("script-message-received::") + kFileLinkHandler;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_file_link), links);
}

}  // namespace shell
