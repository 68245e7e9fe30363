// Reads which arguments the command bodies of a source file read: every read
// is written `c.args.<reader>("<key>")` inside a body
// `ov::Outcome<std::string> <name>(const CommandContext& c) { ... }`, and an
// `optional_` reader makes the key optional.
#pragma once

#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct BodyArgument {
  std::string key;
  bool optional;
  std::string reader;  // the reader called, e.g. `optional_text`
};

// Body name -> the keys it reads, each once, in the order read. The error
// names a read of the arguments written in another way, which this reading
// would miss, and a key read twice (the dispatcher's reader takes each text
// out of the call's arguments, so a body reads each key once).
using BodyArguments = std::map<std::string, std::vector<BodyArgument>>;
std::expected<BodyArguments, std::string> read_body_arguments(std::string_view source);

// The rows `{"<name>", Runs::..., Access::..., Effect::..., <body>}` of the command table's
// source: name -> the body it names.
std::map<std::string, std::string> read_table_rows(std::string_view source);

}  // namespace testing_support
