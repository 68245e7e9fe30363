// Reads the page's typed command map: the `CommandMap` interface of the
// front-end's command file, each entry `name: { args: ...; result: ... }`,
// with the argument object written in place or named by a type alias of the
// same file.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct PageArgument {
  std::string key;
  bool optional;  // written `key?: ...`
};

struct PageCommand {
  std::string name;
  std::vector<PageArgument> args;
  std::string result;  // the result type as written
};

// The commands in the order written; the error names what could not be read.
std::expected<std::vector<PageCommand>, std::string> read_page_command_map(std::string_view source);

}  // namespace testing_support
