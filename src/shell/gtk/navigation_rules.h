// Where the window may go: the main frame stays on the program's own origin,
// web addresses elsewhere go to the user's browser, and other schemes are
// refused. Pure rules over address texts; the web view's signals apply them.
#pragma once

#include <string_view>

namespace shell {

// The origin the window's page is served from. It never changes between
// runs: the page's local storage belongs to it.
inline constexpr std::string_view kAppScheme = "ostravellium";
inline constexpr std::string_view kAppOrigin = "ostravellium://localhost";

enum class Verdict {
  Allow,        // load it here
  OpenOutside,  // hand it to the browser launcher, load nothing
  Refuse,       // load nothing
};

// An address of our origin: scheme "ostravellium", host "localhost", no
// user part and no port.
bool is_app_address(std::string_view uri);

// Any frame's navigation, before it starts. Embedded frames may show web
// pages (video players), so http and https pass here; the main frame is
// held to `main_frame_verdict` once its load starts.
Verdict frame_navigation_verdict(std::string_view uri);

// The main frame's load: our origin (and its object addresses, and the
// empty page) stays; http and https go outside; everything else is refused.
Verdict main_frame_verdict(std::string_view uri);

// A request for a new window: http and https go outside, nothing opens here.
Verdict new_window_verdict(std::string_view uri);

}  // namespace shell
