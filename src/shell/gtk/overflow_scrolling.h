// How the web view scrolls the page's inner scrolling boxes.
#pragma once

#include <webkit2/webkit2.h>

namespace shell {

// Scrolls the page's inner boxes (the note, the lists, the panels) where the
// page is drawn rather than in a layer of their own. Under software drawing
// a scrolling box's own layer is composited again at every blink of a caret
// inside it, which kept the web process at about a third of a core while a
// note merely showed its caret; drawn with the page, a blink costs what it
// costs on a plain page.
void scroll_boxes_with_the_page(WebKitWebView* view);

}  // namespace shell
