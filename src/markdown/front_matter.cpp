/*
 * Splits an imported Markdown text into its front matter and its body, and reads the front matter
 * into typed properties and raw alias names. The two front-matter readers each scan the text
 * afresh through one shared line splitter, while the body is cut by a separate search. Lines and
 * body are views into the caller's text, so that text must outlive them; properties and aliases
 * are copied out. Nothing here reports an error: a line that fits no rule is passed over.
 */
#include "markdown/front_matter.h"

#include <clocale>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "text/case.h"
#include "text/whitespace.h"

namespace markdown {
namespace {

// The lines between the opening "---" and the closing one (or the end of
// the text when it never closes); none when the first line is not "---".
std::vector<std::string_view> front_matter_lines(std::string_view markdown) {
  std::vector<std::string_view> lines;
  bool opened = false;
  std::size_t start = 0;
  // The bound includes the end itself, so a text ending in a line feed yields one last empty line;
  // the break below ends the loop when no line feed is left.
  while (start <= markdown.size()) {
    const std::size_t end = markdown.find('\n', start);
    std::string_view line =
        markdown.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    // The delimiter is compared after trimming, so spaces around the three dashes don't matter,
    // yet a fourth dash makes it an ordinary line.
    const bool delimiter = text::trim(line) == "---";
    if (!opened) {
      if (!delimiter) return {};
      opened = true;
    } else if (delimiter) {
      return lines;
    } else {
      lines.push_back(line);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// Takes off every double quote at either end, paired or not, so a text made only of quotes comes
// back empty.
std::string_view strip_quotes(std::string_view s) {
  while (s.starts_with('"')) s.remove_prefix(1);
  while (s.ends_with('"')) s.remove_suffix(1);
  return s;
}

// Goes left to right and never searches replaced text again, so four backslashes with pairs halved
// become two. `from` must not be empty: the search would then match at the same place for ever.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0;;) {
    const std::size_t at = s.find(from, i);
    if (at == std::string_view::npos) {
      out.append(s.substr(i));
      return out;
    }
    out.append(s.substr(i, at - i)).append(to);
    i = at + from.size();
  }
}

bool all_digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Accepts one optional sign and then digits only. A number beyond 64 bits gives none, which lets
// property_value go on to read it as a floating-point number: 9223372036854775808 takes that way.
std::optional<std::int64_t> whole_number(std::string_view value) {
  std::string_view digits = value;
  if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
  if (!all_digits(digits)) return std::nullopt;
  // from_chars takes a leading minus but not a plus, so "+7" must lose its sign first.
  if (value.starts_with('+')) value.remove_prefix(1);
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return number;
}

// The decimal form a floating-point reader takes: a sign, digits with a
// point somewhere (or none), an exponent; or inf, infinity, nan.
bool is_decimal_text(std::string_view s) {
  // Worked case: "-.5e3" loses its sign, then splits into an empty whole part, fraction "5" and
  // power "3", and passes. "5." passes too, but "." has no digits, "1e" has no power and "1.2.3"
  // has a point in its fraction, so these stay text. The check matters because strtod_l would
  // quietly read just the leading number.
  if (s.starts_with('-') || s.starts_with('+')) s.remove_prefix(1);
  const std::string lower = text::ascii_lower(s);
  if (lower == "inf" || lower == "infinity" || lower == "nan") return true;
  const std::size_t exponent = s.find_first_of("eE");
  const std::string_view mantissa = s.substr(0, exponent);
  const std::size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  if (!whole.empty() && !all_digits(whole)) return false;
  if (!fraction.empty() && !all_digits(fraction)) return false;
  if (whole.empty() && fraction.empty()) return false;
  if (exponent == std::string_view::npos) return true;
  std::string_view power = s.substr(exponent + 1);
  if (power.starts_with('-') || power.starts_with('+')) power.remove_prefix(1);
  return all_digits(power);
}

// The number of a decimal text; overflow reads as infinity and underflow as
// zero, in every locale the program may run under.
double decimal_value(std::string_view s) {
  // Made once, on the first call, and kept for the life of the program. With the program's own
  // locale, one that uses a decimal comma would make "1.5" stop at 1.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  // strtod_l needs a terminating null, which a view into the middle of a line lacks.
  const std::string copy(s);
  return strtod_l(copy.c_str(), nullptr, c_locale);
}

// The property value of a front-matter value text, or none for "null".
std::optional<json::Value> property_value(std::string_view value) {
  // Quoted values are tested first, so "12" or "true" in quotes stays a string. The size check
  // stops a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && value.starts_with('"') && value.ends_with('"')) {
    // Undoes the escaping of append_quoted_value in reverse order: quotes first, then backslash
    // pairs. With the pairs halved first, an escaped backslash followed by an escaped quote would
    // come out wrong.
    return json::Value(replace_all(replace_all(value.substr(1, value.size() - 2), "\\\"", "\""), "\\\\", "\\"));
  }
  if (auto number = whole_number(value)) return json::Value(*number);
  if (is_decimal_text(value)) {
    const double number = decimal_value(value);
    // Text such as "nan" or "1e999" has no finite value and gives a default json::Value, so its
    // key is kept, unlike the key of a "null" text.
    return std::isfinite(number) ? json::Value(number) : json::Value();
  }
  const std::string lower = text::to_lower(value);
  if (lower == "true") return json::Value(true);
  if (lower == "false") return json::Value(false);
  if (lower == "null") return std::nullopt;
  // The lower-case copy serves only the comparisons; the string keeps its letter case.
  return json::Value(std::string(value));
}

bool is_alias_key(std::string_view key) {
  return text::equals_ignore_ascii_case(key, "alias") || text::equals_ignore_ascii_case(key, "aliases");
}

}  // namespace

std::string_view markdown_body(std::string_view text) {
  const std::string_view s = text::trim_start(text);
  // Without an opening delimiter the caller's text is returned whole, leading white space
  // included.
  if (s.size() < 4 || !s.starts_with("---\n")) return text;
  const std::string_view rest = s.substr(4);
  const std::size_t close = rest.find("\n---");
  if (close == std::string_view::npos) return text;
  // Skips the line feed and three dashes just found, then any line feeds after them. For "---\na:
  // 1\n---\n\nText", `close` is 4 in `rest` and the body is "Text".
  std::string_view body = rest.substr(close + 4);
  while (body.starts_with('\n')) body.remove_prefix(1);
  return body;
}

json::Value front_matter_properties(std::string_view markdown) {
  json::Object properties;
  for (const std::string_view line : front_matter_lines(markdown)) {
    // Only the first colon splits the line, so a value such as "10:30" keeps its own.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    // The inner trim brings the quotes to the ends where strip_quotes can see them; the outer one
    // removes spaces that stood inside the quotes.
    const std::string_view key = text::trim(strip_quotes(text::trim(line.substr(0, colon))));
    if (key.empty()) continue;
    const std::string lower_key = text::to_lower(key);
    if (lower_key == "tags" || lower_key == "title" || lower_key == "created" || lower_key == "updated") continue;
    const std::string_view value = text::trim(line.substr(colon + 1));
    if (value.empty() || value.starts_with('[') || value.starts_with('{') || value.starts_with('|')) continue;
    auto read = property_value(value);
    if (!read) continue;
    // Keys keep their letter case, and a repeated key takes the later value. A later "null" is
    // skipped above, so it does not clear an earlier value.
    properties.insert_or_assign(std::string(key), std::move(*read));
  }
  return properties;
}

std::vector<std::string> front_matter_aliases(std::string_view markdown) {
  const std::vector<std::string_view> lines = front_matter_lines(markdown);
  std::vector<std::string> aliases;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t colon = lines[i].find(':');
    if (colon == std::string_view::npos) continue;
    if (!is_alias_key(strip_quotes(text::trim(lines[i].substr(0, colon))))) continue;
    std::string_view value = text::trim(lines[i].substr(colon + 1));
    if (value.empty()) {
      // A list of "- name" lines; the first other line is read as usual.
      while (i + 1 < lines.size() && text::trim(lines[i + 1]).starts_with('-')) {
        // Advancing `i` here consumes the list line, so the outer loop doesn't read it again as a
        // key; substr(1) drops the dash.
        aliases.emplace_back(strip_quotes(text::trim(text::trim(lines[++i]).substr(1))));
      }
      continue;
    }
    if (value.size() > 1 && value.starts_with('[') && value.ends_with(']')) value = value.substr(1, value.size() - 2);
    // Splits at each comma, so `[One, "Two"]` gives One and Two. An empty piece is added as an
    // empty alias and left to the caller's cleaning.
    for (std::size_t start = 0;;) {
      const std::size_t comma = value.find(',', start);
      aliases.emplace_back(
          strip_quotes(text::trim(value.substr(start, comma == std::string_view::npos ? comma : comma - start))));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  return aliases;
}

}  // namespace markdown
