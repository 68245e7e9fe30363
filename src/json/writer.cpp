#include "json/writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json/list_writer.h"
#include "json/string_bytes.h"

namespace json {
namespace {

using detail::needs_escape;
using detail::word_needs_escape;

void write_escape(std::string& out, unsigned char c) {
  switch (c) {
    case '"':
      out.append("\\\"");
      return;
    case '\\':
      out.append("\\\\");
      return;
    case '\b':
      out.append("\\b");
      return;
    case '\t':
      out.append("\\t");
      return;
    case '\n':
      out.append("\\n");
      return;
    case '\f':
      out.append("\\f");
      return;
    case '\r':
      out.append("\\r");
      return;
    default: {
      static constexpr char kHex[] = "0123456789abcdef";
      const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      out.append(escape, sizeof escape);
    }
  }
}

// The shortest digits d1..dn that read back to the value, and kk with
// value = 0.d1..dn x 10^kk, laid out as the writer's float form: positional
// while kk stays within (-m, k], with an exponent beyond that.
void write_shortest(std::string& out, const char* scientific, std::size_t length, int k, int m) {
  // `scientific` is std::to_chars' shortest scientific text: [-]d[.ddd]e(+|-)xx
  const char* p = scientific;
  const char* end = scientific + length;
  if (*p == '-') {
    out.push_back('-');
    ++p;
  }
  char digits[32];
  int n = 0;
  while (p < end && *p != 'e') {
    if (*p != '.') digits[n++] = *p;
    ++p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  const int kk = exponent + 1;

  if (n <= kk && kk <= k) {
    out.append(digits, n);
    out.append(static_cast<std::size_t>(kk - n), '0');
    out.append(".0");
  } else if (0 < kk && kk <= k) {
    out.append(digits, kk);
    out.push_back('.');
    out.append(digits + kk, n - kk);
  } else if (-m < kk && kk <= 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-kk), '0');
    out.append(digits, n);
  } else {
    out.push_back(digits[0]);
    if (n > 1) {
      out.push_back('.');
      out.append(digits + 1, n - 1);
    }
    out.push_back('e');
    char buffer[16];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, kk - 1);
    out.append(buffer, written.ptr);
  }
}

template <class F>
void write_float(std::string& out, F value, int k, int m) {
  if (!std::isfinite(value)) {
    out.append("null");
    return;
  }
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  write_shortest(out, buffer, static_cast<std::size_t>(written.ptr - buffer), k, m);
}

// The first byte at or after `from` that needs an escape, or `size`.
// Sixteen bytes a step where it can (SSE2, which every x86-64 processor has),
// then eight, then one.
std::size_t next_to_escape(const char* data, std::size_t size, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i last_control = _mm_set1_epi8(0x1F);
  for (; size - i >= 16; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    // A byte is a control character when the greater of it and 1F is 1F.
    const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)),
                                       _mm_cmpeq_epi8(_mm_max_epu8(x, last_control), last_control));
    const int found = _mm_movemask_epi8(marks);
    if (found != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(found)));
  }
#endif
  for (; size - i >= 8; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, data + i, 8);
    if (word_needs_escape(w)) break;
  }
  while (i < size && !needs_escape(static_cast<unsigned char>(data[i]))) ++i;
  return i;
}

}  // namespace

void write_string(std::string& out, std::string_view text) {
  // Room for the text and half as much again, so that what follows it (the
  // record's other fields, a few escapes, the envelope's bytes) fits without
  // the whole text being copied into larger room. Room never written costs
  // no memory; a long text copied once more would cost its size again.
  if (const std::size_t needed = out.size() + text.size() + 2; needed > out.capacity()) {
    out.reserve(needed + needed / 2);
  }
  out.push_back('"');
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t run = 0;
  std::size_t i = 0;
  while (i < size) {
    i = next_to_escape(data, size, i);
    if (i == size) break;
    out.append(data + run, i - run);
    write_escape(out, static_cast<unsigned char>(data[i]));
    run = ++i;
  }
  out.append(data + run, size - run);
  out.push_back('"');
}

void write_f64(std::string& out, double value) { write_float(out, value, 16, 5); }

void write_f32(std::string& out, float value) { write_float(out, value, 13, 6); }

void write_int(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, written.ptr);
}

void write_uint(std::string& out, std::uint64_t value) {
  char buffer[24];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, written.ptr);
}

void write(std::string& out, const Value& value) {
  switch (value.kind()) {
    case Kind::Null:
      out.append("null");
      return;
    case Kind::Bool:
      out.append(value.as_bool() ? "true" : "false");
      return;
    case Kind::UInt:
      write_uint(out, value.as_uint());
      return;
    case Kind::Int:
      write_int(out, value.as_int());
      return;
    case Kind::Float:
      write_f64(out, value.as_float());
      return;
    case Kind::String:
      write_string(out, value.as_string());
      return;
    case Kind::Array:
      write_list(out, value.as_array(), [](std::string& o, const Value& element) { write(o, element); });
      return;
    case Kind::Object: {
      // The map holds its members in byte order of their keys already.
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : value.as_object()) {
        if (!first) out.push_back(',');
        first = false;
        write_string(out, key);
        out.push_back(':');
        write(out, member);
      }
      out.push_back('}');
      return;
    }
  }
}

std::string to_text(const Value& value) {
  std::string out;
  write(out, value);
  return out;
}

void write_string_list(std::string& out, const std::vector<std::string>& list) {
  write_list(out, list, [](std::string& o, const std::string& text) { write_string(o, text); });
}

std::string string_list_text(const std::vector<std::string>& list) {
  std::string out;
  write_string_list(out, list);
  return out;
}

ObjectWriter::ObjectWriter(std::string& out) : out_(out) { out_.push_back('{'); }

std::string& ObjectWriter::key(std::string_view key) {
  if (!first_) out_.push_back(',');
  first_ = false;
  write_string(out_, key);
  out_.push_back(':');
  return out_;
}

ObjectWriter& ObjectWriter::field(std::string_view key, std::string_view text) {
  write_string(this->key(key), text);
  return *this;
}

ObjectWriter& ObjectWriter::field(std::string_view key, bool value) {
  this->key(key).append(value ? "true" : "false");
  return *this;
}

ObjectWriter& ObjectWriter::field(std::string_view key, std::int64_t value) {
  write_int(this->key(key), value);
  return *this;
}

ObjectWriter& ObjectWriter::field(std::string_view key, std::uint64_t value) {
  write_uint(this->key(key), value);
  return *this;
}

ObjectWriter& ObjectWriter::field(std::string_view key, const Value& value) {
  write(this->key(key), value);
  return *this;
}

ObjectWriter& ObjectWriter::field(std::string_view key, const std::vector<std::string>& list) {
  write_string_list(this->key(key), list);
  return *this;
}

ObjectWriter& ObjectWriter::field_f64(std::string_view key, double value) {
  write_f64(this->key(key), value);
  return *this;
}

ObjectWriter& ObjectWriter::field_f32(std::string_view key, float value) {
  write_f32(this->key(key), value);
  return *this;
}

void ObjectWriter::end() { out_.push_back('}'); }

}  // namespace json
