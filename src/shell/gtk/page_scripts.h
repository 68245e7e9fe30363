// The user scripts through which the page posts to the window (the command
// bridge, file links, file fields): each runs in the top frame at document
// start, before any page script, and takes what it uses then (its message
// handler, the handler's postMessage, this run's key), so a page script that
// later replaces them changes nothing. The key lives only in the script's
// closure.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace shell {

// The script that runs `body` with `key` (this run's key) and `post` (the
// postMessage of the handler named `handler`, bound to it) in scope; it does
// nothing when the window has no such handler.
std::string keyed_page_script(std::string_view handler, std::string_view key, std::string_view body);

// Injects `source` into the top frame at document start.
void add_page_script(WebKitUserContentManager* manager, const std::string& source);

}  // namespace shell
