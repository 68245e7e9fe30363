// The navigation rules as a table: which addresses stay, go to the browser
// or are refused, for any frame, the main frame and new windows.
#include "shell/gtk/navigation_rules.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

// An address is ours when scheme, host, user part and port all match. The scheme may be in
// capitals because g_uri_parse folds it to lower case, while the host is compared exactly, so
// "LOCALHOST" fails.
TEST(NavigationRules, OurOriginIsExactlyTheSchemeAndHostWithoutPortOrUser) {
  for (const char* ours : {"ostravellium://localhost/", "ostravellium://localhost/index.html",
                           "ostravellium://localhost/notes/abc?x=1#top", "OSTRAVELLIUM://localhost/graph"}) {
    EXPECT_TRUE(is_app_address(ours)) << ours;
  }
  // "ostravellium:/localhost/" has a single slash, so "localhost" is part of the path and there is
  // no host to match.
  for (const char* other : {"ostravellium://LOCALHOST/", "ostravellium://localhost:8080/", "ostravellium://evil/",
                            "ostravellium://user@localhost/", "ostravellium://localhost.evil.example/",
                            "ostravellium:/localhost/", "http://localhost/", "ostravellium:", ""}) {
    EXPECT_FALSE(is_app_address(other)) << other;
  }
}

TEST(NavigationRules, VerdictsForFramesTheMainFrameAndNewWindows) {
  using enum Verdict;
  const struct {
    const char* uri;
    Verdict frame;
    Verdict main;
    Verdict window;
  } cases[] = {
      {"ostravellium://localhost/graph", Allow, Allow, Refuse},
      {"blob:ostravellium://localhost/1b4e28ba-2fa1-11d2-883f-0016d3cca427", Allow, Allow, Refuse},
      {"blob:https://example.com/1b4e28ba", Refuse, Refuse, Refuse},
      {"about:blank", Allow, Allow, Refuse},
      {"about:srcdoc", Allow, Refuse, Refuse},
      {"https://www.youtube-nocookie.com/embed/abcdefghijk", Allow, OpenOutside, OpenOutside},
      {"HTTP://Example.com/", Allow, OpenOutside, OpenOutside},
      {"data:text/html,<p>x</p>", Allow, Refuse, Refuse},
      {"ostravellium://evil/", Refuse, Refuse, Refuse},
      {"file:///etc/passwd", Refuse, Refuse, Refuse},
      {"ftp://example.com/", Refuse, Refuse, Refuse},
      {"mailto:someone@example.com", Refuse, Refuse, Refuse},
      {"javascript:alert(1)", Refuse, Refuse, Refuse},
      {"httpx://example.com/", Refuse, Refuse, Refuse},
      {"", Refuse, Refuse, Refuse},
  };
  // EXPECT keeps going after a mismatch, and the printed address tells which row failed.
  for (const auto& c : cases) {
    EXPECT_EQ(frame_navigation_verdict(c.uri), c.frame) << c.uri;
    EXPECT_EQ(main_frame_verdict(c.uri), c.main) << c.uri;
    EXPECT_EQ(new_window_verdict(c.uri), c.window) << c.uri;
  }
}

}  // namespace
}  // namespace shell
