/*
 * Reads C++ source as text to learn which argument keys each command body uses, and which body
 * each table row names. Both readers search a masked copy of the source for structure and cut the
 * actual names and keys out of the source at the same offsets, so the two texts must line up byte
 * for byte. The argument reader is strict: a use it cannot interpret is an error, not a gap in the
 * result.
 */
#include "testing/command_body_args.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "testing/source_mask.h"

namespace testing_support {
namespace {

constexpr std::string_view kBodyHead = "ov::Outcome<std::string> ";
constexpr std::string_view kBodyParameters = "(const CommandContext& c)";

// The cast matters because isalnum is undefined for negative values, which bytes above 127 can be
// as plain char.
bool is_word_byte(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

std::size_t word_end(std::string_view text, std::size_t at) {
  while (at < text.size() && is_word_byte(text[at])) ++at;
  return at;
}

std::size_t line_of(std::string_view text, std::size_t at) {
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
}

// The offsets of the body's opening and closing brace, used to tell which body a position falls
// in.
struct Body {
  std::string name;
  std::size_t open;
  std::size_t close;
};

std::vector<Body> bodies_of(std::string_view mask) {
  std::vector<Body> found;
  for (std::size_t at = mask.find(kBodyHead); at != std::string_view::npos; at = mask.find(kBodyHead, at + 1)) {
    const std::size_t name_begin = at + kBodyHead.size();
    const std::size_t name_end = word_end(mask, name_begin);
    // Passes over text with the same return type but no name or another parameter list.
    if (name_end == name_begin || mask.substr(name_end, kBodyParameters.size()) != kBodyParameters) continue;
    std::size_t open = name_end + kBodyParameters.size();
    while (open < mask.size() && mask[open] == ' ') ++open;
    if (open >= mask.size() || mask[open] != '{') continue;  // a declaration
    const auto close = closing_bracket(mask, open);
    if (!close) continue;
    found.push_back({std::string(mask.substr(name_begin, name_end - name_begin)), open, *close});
  }
  return found;
}

}  // namespace

std::expected<BodyArguments, std::string> read_body_arguments(std::string_view source) {
  const std::string mask = mask_source(source, SourceLanguage::Cpp);
  const std::vector<Body> bodies = bodies_of(mask);
  BodyArguments found;
  // Creates an entry even for a body that reads nothing, so it differs from an unknown name.
  for (const Body& body : bodies) found[body.name];
  // Every use of the arguments, in a body or not, must be a read this
  // function understands.
  constexpr std::string_view kArgs = "args";
  for (std::size_t at = mask.find(kArgs); at != std::string::npos; at = mask.find(kArgs, at + 1)) {
    // Accepts "args" only as a whole word, so "kargs" and "args_count" are passed over. The index
    // is capped so that a match at the very end does not read past the text.
    if ((at > 0 && is_word_byte(mask[at - 1])) || is_word_byte(mask[std::min(at + kArgs.size(), mask.size() - 1)])) {
      continue;
    }
    const auto where = [&] { return "line " + std::to_string(line_of(source, at)); };
    const auto body =
        std::find_if(bodies.begin(), bodies.end(), [&](const Body& b) { return b.open < at && at < b.close; });
    if (body == bodies.end()) return std::unexpected(where() + ": the arguments are used outside a command body");
    // The test for at < 2 comes first because at - 2 would wrap around below zero.
    if (at < 2 || mask.compare(at - 2, 2, "c.") != 0 || mask.compare(at + kArgs.size(), 1, ".") != 0) {
      return std::unexpected(where() + ": the arguments are used other than as `c.args.<reader>(\"key\")`");
    }
    const std::size_t reader_begin = at + kArgs.size() + 1;
    const std::size_t reader_end = word_end(mask, reader_begin);
    const std::string_view reader = std::string_view(mask).substr(reader_begin, reader_end - reader_begin);
    if (mask.compare(reader_end, 2, "(\"") != 0) {
      return std::unexpected(where() + ": `c.args." + std::string(reader) + "` is not given a key written in quotes");
    }
    const std::size_t key_begin = reader_end + 2;
    const std::size_t key_end = mask.find('"', key_begin);
    if (key_end == std::string::npos) return std::unexpected(where() + ": a key is never closed");
    // For c.args.optional_text("title") the reader is optional_text, the key is title, and the
    // prefix makes it optional.
    std::string key(source.substr(key_begin, key_end - key_begin));
    auto& reads = found[body->name];
    const bool optional = reader.starts_with("optional_");
    const auto same = std::find_if(reads.begin(), reads.end(), [&](const BodyArgument& a) { return a.key == key; });
    if (same == reads.end()) {
      // Appending keeps the keys in the order in which the body reads them.
      reads.push_back({std::move(key), optional, std::string(reader)});
    } else if (same->optional != optional) {
      return std::unexpected(where() + ": `" + key + "` is read both as optional and as required");
    } else if (same->reader != reader) {
      return std::unexpected(where() + ": `" + key + "` is read both by `" + same->reader + "` and by `" +
                             std::string(reader) + "`");
    } else {
      // The dispatcher's reader takes each text out of the call's arguments:
      // a second read would find it gone.
      return std::unexpected(where() + ": `" + key + "` is read twice; a body reads each key once");
    }
  }
  return found;
}

std::map<std::string, std::string> read_table_rows(std::string_view source) {
  const std::string mask = mask_source(source, SourceLanguage::Cpp);
  std::map<std::string, std::string> rows;
  for (std::size_t at = mask.find("{\""); at != std::string::npos; at = mask.find("{\"", at + 1)) {
    // An opening brace that is never closed ends the search; the rows found so far are still
    // returned.
    const auto close = closing_bracket(mask, at);
    if (!close) break;
    const std::size_t name_end = mask.find('"', at + 2);
    if (name_end == std::string::npos || name_end > *close) continue;
    // The body is the fifth and last field.
    std::vector<std::size_t> commas;
    for (std::size_t c = mask.find(',', name_end); c != std::string::npos && c < *close; c = mask.find(',', c + 1)) {
      commas.push_back(c);
    }
    // Five fields have four commas between them. Commas inside nested brackets count as well, so
    // other brace lists and rows with such a field are left out.
    if (commas.size() != 4) continue;
    std::string body(source.substr(commas[3] + 1, *close - commas[3] - 1));
    // Removes line breaks and indentation, so a body name written on its own line comes out as the
    // bare name.
    std::erase_if(body, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    rows[std::string(source.substr(at + 2, name_end - at - 2))] = std::move(body);
  }
  return rows;
}

}  // namespace testing_support
