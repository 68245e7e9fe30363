// The front matter of an imported Markdown text: the block between a first
// line "---" and the next "---" line, read leniently for aliases and
// free-form properties. Linear in the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace markdown {

// The body of `text` (line ends already line feeds): the text after the
// front matter when it opens (after leading white space) with "---" and a
// line feed and a later line begins with "---"; the whole text otherwise.
std::string_view markdown_body(std::string_view text);

// The properties of the front matter as an object; keys named tags, title,
// created or updated (in any letter case) and values that open a list, an
// object or a table are left out. {} without front matter.
json::Value front_matter_properties(std::string_view markdown);

// The aliases under "alias" and "aliases" keys, as written (in brackets, bare
// and comma-separated, or as a list of "-" lines), before cleaning.
std::vector<std::string> front_matter_aliases(std::string_view markdown);

}  // namespace markdown
