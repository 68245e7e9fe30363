// The custom scheme ostravellium://localhost/ that serves the embedded
// front-end files to the web view, registered as secure and CORS-enabled.
#pragma once

#include <webkit2/webkit2.h>

#include <span>

#include "shell/embedded/embedded_files.h"

namespace shell {

// `files` must outlive `context` (the program's own table does).
void register_app_scheme(WebKitWebContext* context, std::span<const EmbeddedFile> files);

}  // namespace shell
