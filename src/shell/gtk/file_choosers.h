// The page's file pickers as the window's file choosers, titled by what they
// pick: a user script tells the window the title of the file field the person
// clicked (its `title`, else its accessible label), and the chooser that
// click opens carries it, with its buttons worded as the page is, in English.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace shell {

// The name of the script message handler the fields' titles are posted to.
inline constexpr const char* kFileFieldHandler = "ostravellium_file_field";

// The title of a chooser whose field named nothing.
inline constexpr const char* kUntitledChooser = "Choose a File";

// The user script for a run's key: a click on a file field posts
// {key, title} to the handler before the chooser opens.
std::string file_field_script(std::string_view key);

// Injects the script into the top frame at document start and answers the
// view's file chooser requests with choosers of `window`.
void choose_files(WebKitUserContentManager* manager, WebKitWebView* view, GtkWindow* window, std::string key);

}  // namespace shell
