#include "shell/gtk/navigation_rules.h"

#include <glib.h>

#include <string>

#include "text/case.h"

namespace shell {
namespace {

// The scheme of an absolute address in lower case, or empty when the text
// does not begin with one.
std::string scheme_of(std::string_view uri) {
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const std::string_view scheme = uri.substr(0, colon);
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    const char c = scheme[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && !(i > 0 && other)) return {};
  }
  return text::ascii_lower(scheme);
}

bool is_web(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

bool is_app_object_address(std::string_view uri) {
  constexpr std::string_view kBlob = "blob:";
  return uri.size() > kBlob.size() && text::ascii_lower(uri.substr(0, kBlob.size())) == kBlob &&
         is_app_address(uri.substr(kBlob.size()));
}

bool is_empty_page(std::string_view uri) { return uri == "about:blank" || uri == "about:srcdoc"; }

}  // namespace

bool is_app_address(std::string_view uri) {
  const std::string text(uri);
  GUri* parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!parsed) return false;
  const char* host = g_uri_get_host(parsed);
  // The host of a scheme of our own is not folded to lower case by the web
  // view: "LOCALHOST" would be another origin.
  const bool ours = std::string_view(g_uri_get_scheme(parsed)) == kAppScheme && host &&
                    std::string_view(host) == "localhost" && !g_uri_get_userinfo(parsed) &&
                    g_uri_get_port(parsed) == -1;
  g_uri_unref(parsed);
  return ours;
}

Verdict frame_navigation_verdict(std::string_view uri) {
  if (is_app_address(uri) || is_app_object_address(uri) || is_empty_page(uri)) return Verdict::Allow;
  const std::string scheme = scheme_of(uri);
  if (is_web(scheme) || scheme == "data") return Verdict::Allow;
  return Verdict::Refuse;
}

Verdict main_frame_verdict(std::string_view uri) {
  if (is_app_address(uri) || is_app_object_address(uri) || uri == "about:blank") return Verdict::Allow;
  if (is_web(scheme_of(uri))) return Verdict::OpenOutside;
  return Verdict::Refuse;
}

Verdict new_window_verdict(std::string_view uri) {
  return is_web(scheme_of(uri)) ? Verdict::OpenOutside : Verdict::Refuse;
}

}  // namespace shell
