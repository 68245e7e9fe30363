// Tag suggestions read out of a chat model's reply.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace assistant {

// The pieces of the reply between commas and line feeds, cleaned of list
// marks, numbering, hashes, quotes and dots, lower-cased: at most 8, none
// longer than 32 characters, none twice.
std::vector<std::string> parse_suggested_tags(std::string_view reply);

}  // namespace assistant
