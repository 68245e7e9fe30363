/*
 * Builds the phrase that names a JSON value in an error message, then wraps it for the two kinds
 * of fault. invalid_type and invalid_value differ just in their opening words; both take the found
 * value's wording from describe, so a change there alters both messages.
 */
#include "json/describe.h"

#include <cmath>

#include "json/writer.h"

namespace json {

std::string describe(const Value& found) {
  std::string out;
  switch (found.kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return found.as_bool() ? "boolean `true`" : "boolean `false`";
    case Kind::UInt:
      out = "integer `";
      write_uint(out, found.as_uint());
      break;
    case Kind::Int:
      out = "integer `";
      write_int(out, found.as_int());
      break;
    case Kind::Float: {
      // A whole number beyond 64 bits was sent as an integer and is named so.
      if (const std::string* digits = found.long_integer_digits()) {
        // The stored digits are used as they are, since a double could not hold them all exactly;
        // the break still leads to the closing backtick.
        out = "integer `" + *digits;
        break;
      }
      // Only a value built in code can be non-finite; it is named, not nulled.
      const double v = found.as_float();
      out = "floating point `";
      if (std::isnan(v)) {
        out.append("NaN");
      } else if (std::isinf(v)) {
        out.append(v < 0 ? "-inf" : "inf");
      } else {
        write_f64(out, v);
      }
      break;
    }
    case Kind::String:
      out = "string ";
      write_string(out, found.as_string());
      // Returns early because write_string supplies its own double quotes, and the shared ending
      // would add a stray backtick.
      return out;
    case Kind::Array:
      return "sequence";
    case Kind::Object:
      return "map";
  }
  // Just the number kinds get here, each with a backtick still open.
  out.push_back('`');
  return out;
}

std::string invalid_type(const Value& found, std::string_view expected) {
  std::string out = "invalid type: " + describe(found) + ", expected ";
  out.append(expected);
  return out;
}

std::string invalid_value(const Value& found, std::string_view expected) {
  std::string out = "invalid value: " + describe(found) + ", expected ";
  out.append(expected);
  return out;
}

}  // namespace json
