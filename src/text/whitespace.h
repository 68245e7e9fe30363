// Unicode White_Space: trimming, splitting and collapsing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text {

bool is_white_space(char32_t c);  // the Unicode White_Space property (25 code points)

std::string_view trim(std::string_view s);
std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);
bool is_blank(std::string_view s);  // empty or white space only

// Pieces between runs of white space; no empty pieces.
std::vector<std::string_view> split_white_space(std::string_view s);
// The pieces joined with one blank: runs become one blank, none at either end.
std::string collapse_white_space(std::string_view s);

}  // namespace text
