// The content type of a served file: sniffed from its bytes first; the file
// name's extension decides for SVG files, for bytes that give no type and for
// bytes that look like plain text.
#pragma once

#include <string>
#include <string_view>

namespace shell {

std::string content_type_for(std::string_view path, std::string_view bytes);

// The type of the extension after the last "." of `path` ("text/javascript"
// for "js" and "mjs", "text/html" for an unknown one, and
// "application/octet-stream" for a path without a ".").
std::string_view content_type_of_extension(std::string_view path);

// A type recognised from the leading bytes of binary formats; "text/plain"
// for text without control characters; empty when nothing fits.
std::string_view sniff_content_type(std::string_view bytes);

}  // namespace shell
