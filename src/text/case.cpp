// Letter case. The full mappings are ICU's for the root locale, so they carry
// the context rules (final sigma) and the one-to-many mappings (İ, ß, ligatures).
#include "text/case.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>

#include <cstdint>

namespace text {
namespace {

constexpr char kRootLocale[] = "";

char ascii_lower_char(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

using Utf8CaseMapping = void (*)(const char*, uint32_t, icu::StringPiece, icu::ByteSink&, icu::Edits*, UErrorCode&);

std::string map_case(std::string_view s, Utf8CaseMapping mapping, char (*ascii)(char)) {
  std::string out;
  if (s.size() <= static_cast<std::size_t>(INT32_MAX)) {
    out.reserve(s.size());
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    mapping(kRootLocale, 0, icu::StringPiece(s.data(), static_cast<int32_t>(s.size())), sink, nullptr, status);
    if (U_SUCCESS(status)) return out;
  }
  // ICU takes at most 2 GiB at once and fails otherwise only when it cannot
  // allocate; the ASCII mapping is then the closest answer that can be given.
  out.assign(s);
  for (char& c : out) c = ascii(c);
  return out;
}

}  // namespace

std::string to_lower(std::string_view s) { return map_case(s, &icu::CaseMap::utf8ToLower, &ascii_lower_char); }

std::string to_upper(std::string_view s) { return map_case(s, &icu::CaseMap::utf8ToUpper, &ascii_upper_char); }

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower_char(c);
  return out;
}

std::string ascii_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_upper_char(c);
  return out;
}

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower_char(a[i]) != ascii_lower_char(b[i])) return false;
  }
  return true;
}

}  // namespace text
