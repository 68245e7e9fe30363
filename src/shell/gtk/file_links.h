// Links to files on the page (a note's attachment card): the web view never
// loads a `file:` address from the program's origin, so a user script hands
// a click on such a link to the window, which opens the file through
// `open_attachment`. The click carries this run's key, as the command bridge's
// calls do: no frame of another origin can ask for a file to be opened.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace shell {

// The name of the script message handler the clicks are posted to.
inline constexpr const char* kFileLinkHandler = "ostravellium_file_link";

// The user script for a run's key: a click (or Enter) on a link whose address
// is `file:` posts {key, address} to the handler instead of following it.
std::string file_link_script(std::string_view key);

// Injects the script into the top frame at document start and opens what
// the clicks name, with refusals shown as dialogs of `window`.
void open_file_links(WebKitUserContentManager* manager, GtkWindow* window, std::string key);

}  // namespace shell
