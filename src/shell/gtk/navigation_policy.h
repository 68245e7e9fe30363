// Applies the navigation rules to the web view: policy decisions for every
// frame, link and script requests for new windows, and the main frame's
// responses and failed loads.
#pragma once

#include <webkit2/webkit2.h>

namespace shell {

void guard_navigation(WebKitWebView* view);

}  // namespace shell
