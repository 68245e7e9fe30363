/*
 * Looks through the engine's feature list for one identifier and switches that feature off in the
 * view's settings.
 */
#include "shell/gtk/overflow_scrolling.h"

#include <string_view>

namespace shell {

void scroll_boxes_with_the_page(WebKitWebView* view) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    // An engine without the feature keeps its own way.
    if (std::string_view(webkit_feature_get_identifier(feature)) == "AsyncOverflowScrolling") {
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
  }
  // The list came with a reference that is dropped here; the settings belong to the view and are
  // not released.
  webkit_feature_list_unref(features);
}

}  // namespace shell
