// The two inline link forms of note text, read by linear scanners:
//   wiki link  "[[" name "]]"                  name: one or more characters, none "]"
//   mention    "@[" label "](doc:" id ")"      label: none "]"; id: none ")"
// Each scanner reports the leftmost match first and resumes after its end, so
// matches never overlap; the two forms are scanned independently. Line breaks
// are ordinary characters. UTF-8 never uses the bytes of "]" or ")" inside a
// multi-byte character, so scanning bytes gives the same matches as scanning
// characters.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace db {

struct LinkMatch {
  std::size_t begin = 0;     // byte offset of the whole match
  std::size_t end = 0;       // one past its last byte
  std::string_view capture;  // the name (wiki link) or the id (mention), untrimmed
};

std::vector<LinkMatch> scan_wiki_links(std::string_view text);
std::vector<LinkMatch> scan_mentions(std::string_view text);

}  // namespace db
