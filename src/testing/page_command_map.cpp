/*
 * Reads a small, regular subset of TypeScript by scanning for words and brackets, without a full
 * parser. Positions are found in a masked copy of the source and the text handed back is cut from
 * the source at the same offsets, so the two must line up byte for byte. MapReader goes from a
 * declaration's opening brace through members() to the end of each type; commands() and records()
 * build on that, while read_page_read_commands scans its list by itself. Failures come back as
 * error text, and the first one ends the read.
 */
#include "testing/page_command_map.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "testing/source_mask.h"

namespace testing_support {
namespace {

// One `key?: type` entry. It holds offsets and not text, so a type that is itself an object can be
// passed to members() again.
struct Member {
  std::string key;
  bool optional = false;
  std::size_t type_begin = 0;  // offsets of the member's type
  std::size_t type_end = 0;
};

// The cast matters: giving a negative char to the <cctype> functions is undefined behaviour.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_name_byte(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$'; }

// Keeps only a view of the source, so the text must outlive the reader.
class MapReader {
 public:
  explicit MapReader(std::string_view source)
      : source_(source), mask_(mask_source(source, SourceLanguage::TypeScript)) {}

  std::expected<std::vector<PageCommand>, std::string> commands() {
    const auto open = body_of("interface CommandMap");
    if (!open) return std::unexpected("no `interface CommandMap { ... }` found");
    auto entries = members(*open);
    if (!entries) return std::unexpected(entries.error());
    std::vector<PageCommand> found;
    for (const Member& entry : *entries) {
      auto command = read_entry(entry);
      if (!command) return std::unexpected("command `" + entry.key + "`: " + command.error());
      found.push_back(std::move(*command));
    }
    return found;
  }

  std::expected<PageRecords, std::string> records() {
    PageRecords found;
    for (std::size_t at = next_word("interface", 0); at != std::string::npos; at = next_word("interface", at + 1)) {
      // 9 is the length of "interface"; the 4 in the alias loop below is that of "type".
      const std::size_t name_begin = skip_space(at + 9);
      const std::size_t name_end = end_of_name(name_begin);
      const std::string name(source_.substr(name_begin, name_end - name_begin));
      const std::size_t open = skip_space(name_end);
      // Only a bare name followed by '{' is accepted: in `interface A extends B {` the next byte
      // after the name is 'e', which gives the error.
      if (name.empty() || open >= mask_.size() || mask_[open] != '{') {
        return std::unexpected("interface `" + name + "` is no plain object type");
      }
      auto keys = members(open);
      if (!keys) return std::unexpected("interface `" + name + "`: " + keys.error());
      PageRecord record{name, {}};
      for (const Member& key : *keys) record.keys.push_back(page_member(key));
      found.records.push_back(std::move(record));
    }
    for (std::size_t at = next_word("type", 0); at != std::string::npos; at = next_word("type", at + 1)) {
      const std::size_t name_begin = skip_space(at + 4);
      const std::size_t name_end = end_of_name(name_begin);
      const std::size_t equals = skip_space(name_end);
      // In a member such as `type: string` no name follows the word, so it is passed over without
      // an error.
      if (name_end == name_begin || equals >= mask_.size() || mask_[equals] != '=') continue;  // a word "type"
      const std::size_t type_begin = skip_space(equals + 1);
      // A name declared twice keeps the later type.
      found.aliases[std::string(source_.substr(name_begin, name_end - name_begin))] =
          text(type_begin, end_of_type(type_begin));
    }
    return found;
  }

 private:
  // The offset of the next `word` at `from` or after that stands as a word of
  // its own, outside comments and literals.
  std::size_t next_word(std::string_view word, std::size_t from) const {
    for (std::size_t at = mask_.find(word, from); at != std::string::npos; at = mask_.find(word, at + 1)) {
      const std::size_t end = at + word.size();
      // Both neighbours are checked, so neither `interfaces` nor `my_type` counts as a match.
      if ((at == 0 || !is_name_byte(mask_[at - 1])) && (end >= mask_.size() || !is_name_byte(mask_[end]))) return at;
    }
    return std::string::npos;
  }

  // The offset of the '{' that opens what `heading` declares.
  std::optional<std::size_t> body_of(std::string_view heading) const {
    for (std::size_t at = mask_.find(heading); at != std::string::npos; at = mask_.find(heading, at + 1)) {
      const std::size_t end = at + heading.size();
      // Keeps `interface CommandMapper` from being taken for `interface CommandMap`.
      if ((at > 0 && is_name_byte(mask_[at - 1])) || (end < mask_.size() && is_name_byte(mask_[end]))) continue;
      const std::size_t open = skip_space(end);
      if (open < mask_.size() && mask_[open] == '{') return open;
    }
    return std::nullopt;
  }

  std::size_t end_of_name(std::size_t at) const {
    while (at < mask_.size() && is_name_byte(mask_[at])) ++at;
    return at;
  }

  std::size_t skip_space(std::size_t at) const {
    while (at < mask_.size() && is_space(mask_[at])) ++at;
    return at;
  }

  std::string text(std::size_t from, std::size_t to) const {
    // The error text in members() asks for 30 bytes ahead, which may run past the end of the
    // source.
    to = std::min(to, source_.size());
    while (from < to && is_space(source_[from])) ++from;
    while (to > from && is_space(source_[to - 1])) --to;
    return std::string(source_.substr(from, to - from));
  }

  // The end of a type that starts at `at`: the ';' or ',' at its own depth,
  // or the '}' that closes the object holding it.
  std::size_t end_of_type(std::size_t at) const {
    // Counts the brackets opened inside the type. In `Map<string, number>;` the comma is met at
    // depth 1 and skipped, and the ';' at depth 0 ends the type.
    int depth = 0;
    for (; at < mask_.size(); ++at) {
      const char c = mask_[at];
      // Without this step the '>' of `() => void` would count as a closing bracket and end the
      // type early.
      if (c == '=' && at + 1 < mask_.size() && mask_[at + 1] == '>') {
        ++at;  // an arrow, not a bracket
      } else if (c == '{' || c == '(' || c == '[' || c == '<') {
        ++depth;
      } else if (c == '}' || c == ')' || c == ']' || c == '>') {
        if (depth == 0) return at;
        --depth;
      } else if ((c == ';' || c == ',') && depth == 0) {
        return at;
      }
    }
    return at;
  }

  // The members of the object type whose '{' is at `open`.
  std::expected<std::vector<Member>, std::string> members(std::size_t open) const {
    const auto close = closing_bracket(mask_, open);
    if (!close) return std::unexpected("an object type is never closed");
    std::vector<Member> found;
    std::size_t at = open + 1;
    // Each round takes one member: name, optional '?', ':' and type. It stops at the type's end,
    // which leaves the ';' or ',' to be skipped by the next round.
    while (true) {
      while (at < *close && (is_space(mask_[at]) || mask_[at] == ';' || mask_[at] == ',')) ++at;
      if (at >= *close) return found;
      Member member;
      const std::size_t name_begin = at;
      while (at < *close && is_name_byte(mask_[at])) ++at;
      // An index signature such as `[key: string]: T` is refused here, since '[' is no name byte.
      if (at == name_begin) return std::unexpected("a member without a plain name near `" + text(at, at + 30) + "`");
      member.key = std::string(source_.substr(name_begin, at - name_begin));
      at = skip_space(at);
      if (at < *close && mask_[at] == '?') {
        member.optional = true;
        at = skip_space(at + 1);
      }
      // Methods and modifiers are refused here too: after `readonly` in `readonly id: string`
      // comes 'i', not ':'.
      if (at >= *close || mask_[at] != ':') return std::unexpected("member `" + member.key + "` has no type");
      member.type_begin = skip_space(at + 1);
      member.type_end = end_of_type(member.type_begin);
      at = member.type_end;
      found.push_back(std::move(member));
    }
  }

  // The arguments of an argument type: an object written in place, or the
  // name of a type alias of this file that is one (or `Record<string, never>`).
  std::expected<std::vector<PageMember>, std::string> arguments(const Member& args) const {
    std::size_t open = args.type_begin;
    if (mask_[open] != '{') {
      const std::string alias = text(args.type_begin, args.type_end);
      // The alias is found only when written with single spaces, as in `type NoteArgs =`.
      const auto declared = mask_.find("type " + alias + " =");
      if (alias.empty() || declared == std::string::npos) {
        return std::unexpected("args `" + alias + "` is no type alias here");
      }
      // 7 is the length of "type " and " =" together: for `NoteArgs`, 8 + 7 = 15 bytes lead just
      // past the '='.
      open = skip_space(declared + alias.size() + 7);
      // This type stands for a command without arguments, so the empty list is a result and not an
      // error; 21 is the length of the compared text.
      if (mask_.compare(open, 21, "Record<string, never>") == 0) return std::vector<PageMember>{};
      if (mask_[open] != '{') return std::unexpected("type alias `" + alias + "` is no object type");
    }
    auto read = members(open);
    if (!read) return std::unexpected(read.error());
    std::vector<PageMember> found;
    for (const Member& member : *read) found.push_back(page_member(member));
    return found;
  }

  PageMember page_member(const Member& member) const {
    return {member.key, member.optional, text(member.type_begin, member.type_end)};
  }

  // From `get_note: { args: { id: string }; result: Note }` comes the name get_note, one required
  // argument id of type `string`, and the result `Note`.
  std::expected<PageCommand, std::string> read_entry(const Member& entry) const {
    if (mask_[entry.type_begin] != '{') return std::unexpected("not written `{ args: ...; result: ... }`");
    auto parts = members(entry.type_begin);
    if (!parts) return std::unexpected(parts.error());
    PageCommand command{entry.key, {}, {}};
    bool has_args = false;
    bool has_result = false;
    for (const Member& part : *parts) {
      if (part.key == "args" && !part.optional) {
        auto args = arguments(part);
        if (!args) return std::unexpected(args.error());
        command.args = std::move(*args);
        has_args = true;
      } else if (part.key == "result" && !part.optional) {
        command.result = text(part.type_begin, part.type_end);
        has_result = true;
      } else {
        // `args?` and `result?` end up here as well, because neither part may be optional.
        return std::unexpected("an unexpected member `" + part.key + "`");
      }
    }
    if (!has_args || !has_result) return std::unexpected("args or result is missing");
    return command;
  }

  std::string_view source_;
  std::string mask_;
};

}  // namespace

std::expected<std::vector<PageCommand>, std::string> read_page_command_map(std::string_view source) {
  return MapReader(source).commands();
}

std::expected<PageRecords, std::string> read_page_records(std::string_view source) {
  return MapReader(source).records();
}

std::expected<std::vector<std::string>, std::string> read_page_read_commands(std::string_view source) {
  const std::string mask = mask_source(source, SourceLanguage::TypeScript);
  const std::size_t start = mask.find("export const READ_COMMANDS");
  if (start == std::string::npos) return std::unexpected("no `export const READ_COMMANDS`");
  const std::size_t open = mask.find("new Set<CommandName>([", start);
  // When the opening was not found its npos is passed on, so the one check below covers both
  // searches.
  const std::size_t close = open == std::string::npos ? open : mask.find("])", open);
  if (close == std::string::npos) return std::unexpected("READ_COMMANDS is not `new Set<CommandName>([...])`");
  std::vector<std::string> names;
  // npos is the largest size_t, so a search that finds no further quote ends the loop as well.
  for (std::size_t at = mask.find('"', open); at < close; at = mask.find('"', at + 1)) {
    const std::size_t end = mask.find('"', at + 1);
    if (end == std::string::npos || end > close) return std::unexpected("an unclosed name in READ_COMMANDS");
    // The mask gives the positions of the quotes, the source the name between them.
    names.emplace_back(source.substr(at + 1, end - at - 1));
    // Moves on to the closing quote, so the next search starts behind it and finds an opening one.
    at = end;
  }
  return names;
}

}  // namespace testing_support
