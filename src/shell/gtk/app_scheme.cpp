/*
 * Answers the web view's requests for the program's own scheme from the embedded table.
 * register_app_scheme gives WebKit serve_request as the callback, with a heap copy of the table's
 * span as its data. serve_request checks the address, then the method, then looks up the path. It
 * finishes a request once, either through fail at the first check that does not hold or with a 200
 * response.
 */
#include "shell/gtk/app_scheme.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <string>

#include "shell/gtk/navigation_rules.h"

namespace shell {
namespace {

// Finishes the request, so the caller must return right after. The error stays owned here and is
// freed once passed on.
void fail(WebKitURISchemeRequest* request, const char* message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* files = static_cast<const std::span<const EmbeddedFile>*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  GUri* parsed = uri ? g_uri_parse(uri, G_URI_FLAGS_ENCODED, nullptr) : nullptr;
  if (!parsed) {
    fail(request, "Not an address of the program.");
    return;
  }
  // The path as it arrived, percent escapes kept: the lookup decodes it.
  const std::string path = g_uri_get_path(parsed);
  // `path` is already a copy, since the text it came from is freed with `parsed`; `uri` belongs to
  // the request and stays valid.
  g_uri_unref(parsed);
  if (!is_app_address(uri)) {
    fail(request, "Not an address of the program.");
    return;
  }
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // A request without a method passes as a read, and HEAD gets the same response as GET.
  if (method && std::string_view(method) != "GET" && std::string_view(method) != "HEAD") {
    fail(request, "The program's files can only be read.");
    return;
  }
  auto file = serve_embedded(*files, path);
  if (!file) {
    fail(request, "The program's page is missing.");
    return;
  }
  // GBytes does not copy the data, and the stream can be read after this function returns, so the
  // string lives on the heap until the last reference to the bytes goes. data() is taken after the
  // move, because moving a short string changes its address.
  auto* bytes = new std::string(std::move(file->bytes));
  GBytes* body = g_bytes_new_with_free_func(
      bytes->data(), bytes->size(), [](gpointer owned) { delete static_cast<std::string*>(owned); }, bytes);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, file->content_type.c_str());
  // The same type as a header too, so the page's own requests see it.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", file->content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These drop only the local references. `headers` is not released here, as the response took
  // ownership of it.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(body);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, std::span<const EmbeddedFile> files) {
  // Requests arrive after this call has returned, so the callback needs its own span, which WebKit
  // frees through the lambda. The copy holds a pointer and a length, not the entries.
  auto* table = new std::span<const EmbeddedFile>(files);
  webkit_web_context_register_uri_scheme(
      context, std::string(kAppScheme).c_str(), serve_request, table,
      [](gpointer owned) { delete static_cast<std::span<const EmbeddedFile>*>(owned); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, std::string(kAppScheme).c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(kAppScheme).c_str());
}

}  // namespace shell
