// Opening a note's file attachment: a `file:` address of an existing regular
// file goes to the launcher, which opens it with the default application for
// its type. The file itself is never run: a file that could be run (one with
// an execute permission, a program, a desktop entry, a script) is refused, as
// is anything that is not a local regular file, each with its reason.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <string_view>

#include "base/outcome.h"

namespace shell {

// The address to hand to the launcher (the file's own `file://` address,
// links resolved), or why the attachment is not opened.
ov::Outcome<std::string> openable_attachment(std::string_view address);

// Checks `address` and starts the launcher; a refusal or a launcher that did
// not start is shown in a message dialog of `window`.
void open_attachment(GtkWindow* window, std::string_view address);

}  // namespace shell
