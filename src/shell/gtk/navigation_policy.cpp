#include <string>
#include "shell/gtk/navigation_policy.h"

#include "shell/gtk/navigation_rules.h"
#include "shell/launcher/launcher.h"

namespace shell {
namespace {

std::string_view request_uri(WebKitURIRequest* request) {
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  return uri ? uri : "";
}

std::string_view action_uri(WebKitPolicyDecision* decision) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  return request_uri(action ? webkit_navigation_action_get_request(action) : nullptr);
}

// The browser gets the address through the same checks as open_external;
// one that fails them is simply not opened.
void open_outside(std::string_view uri) { (void)open_external(uri); }

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      // The frame is not known here; the main frame is held to its own rule
      // at its response, or when its load fails before one.
      if (frame_navigation_verdict(action_uri(decision)) == Verdict::Allow) return FALSE;
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      const std::string_view uri = action_uri(decision);
      if (new_window_verdict(uri) == Verdict::OpenOutside) open_outside(uri);
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
      const std::string_view uri = request_uri(webkit_response_policy_decision_get_request(response));
      const Verdict verdict = main_frame_verdict(uri);
      if (verdict == Verdict::Allow) return FALSE;
      webkit_policy_decision_ignore(decision);
      if (verdict == Verdict::OpenOutside) open_outside(uri);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// A script's window.open asks for a window without a policy decision.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  const std::string_view uri = request_uri(action ? webkit_navigation_action_get_request(action) : nullptr);
  if (new_window_verdict(uri) == Verdict::OpenOutside) open_outside(uri);
  return nullptr;
}

// A main-frame load that failed before any response (no network, no such
// host) never reached the response decision: the address goes outside from
// here. A load this shell refused reports its own failure, not sent again.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer) {
  const std::string_view address = uri ? uri : "";
  const Verdict verdict = main_frame_verdict(address);
  if (verdict == Verdict::Allow) return FALSE;
  const bool refused_here =
      error && ((error->domain == WEBKIT_POLICY_ERROR &&
                 error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
                (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED));
  if (verdict == Verdict::OpenOutside && !refused_here) open_outside(address);
  // No error page: the page stays as it was.
  return TRUE;
}

}  // namespace

void guard_navigation(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace shell
