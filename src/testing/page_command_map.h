// Reads the page's typed command map: the `CommandMap` interface of the
// front-end's command file, each entry `name: { args: ...; result: ... }`,
// with the argument object written in place or named by a type alias of the
// same file. Reads the page's record file too: its interfaces and type
// aliases.
#pragma once

#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A member of an object type: an argument of a command, or a key of a record.
struct PageMember {
  std::string key;
  bool optional;     // written `key?: ...`
  std::string type;  // as written
};

struct PageCommand {
  std::string name;
  std::vector<PageMember> args;
  std::string result;  // the result type as written
};

// The commands in the order written; the error names what could not be read.
std::expected<std::vector<PageCommand>, std::string> read_page_command_map(std::string_view source);

// An `interface Name { ... }` of the record file.
struct PageRecord {
  std::string name;
  std::vector<PageMember> keys;
};

struct PageRecords {
  std::vector<PageRecord> records;             // in the order written
  std::map<std::string, std::string> aliases;  // `type Name = ...;`: name -> type as written
};

// The error names what could not be read.
std::expected<PageRecords, std::string> read_page_records(std::string_view source);

// The names of the command file's `READ_COMMANDS` set, in the order written;
// the error names what could not be read.
std::expected<std::vector<std::string>, std::string> read_page_read_commands(std::string_view source);

}  // namespace testing_support
