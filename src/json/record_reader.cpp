/*
 * Turns numbers, booleans, strings and whole records from a `Source` into typed results, the first
 * fault ending the read. The integer readers share one template that checks the range, while the
 * floating point readers take whole numbers as well. Records go through one untyped loop that
 * walks a `RecordShape` and calls back by field index, so the record type stays with the caller.
 */
#include "json/record_reader.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "json/describe.h"

namespace json {
namespace {

// A fault of `read_number` is passed on as it is; one from `whole_number`, which never sees the
// source, goes through `source.fault` first.
template <class I>
Result<I> read_integer(Source& source, std::string_view name) {
  auto number = source.read_number(name);
  if (!number) return std::unexpected(std::move(number.error()));
  auto whole = whole_number<I>(*number, name);
  if (!whole) return std::unexpected(source.fault(std::move(whole.error())));
  return *whole;
}

// Round to nearest, as the hardware does, with the overflow to an infinity
// spelled out: past FLT_MAX by half a unit in the last place or more.
float nearest_float(double v) {
  // FLT_MAX is 2^128 - 2^104, so 2^103 is half a unit in its last place. The sum is exact in a
  // double: 3.402823567e38 lies below it and gives FLT_MAX, 3.40282357e38 lies above it and gives
  // infinity.
  constexpr double kLimit = static_cast<double>(FLT_MAX) + 0x1p103;
  if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
    if (std::fabs(v) >= kLimit)
      return v < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return v < 0 ? -FLT_MAX : FLT_MAX;
  }
  return static_cast<float>(v);
}

}  // namespace

Result<std::int32_t> read_i32(Source& source) { return read_integer<std::int32_t>(source, "i32"); }
Result<std::uint32_t> read_u32(Source& source) { return read_integer<std::uint32_t>(source, "u32"); }
Result<std::int64_t> read_i64(Source& source) { return read_integer<std::int64_t>(source, "i64"); }
Result<std::uint64_t> read_u64(Source& source) { return read_integer<std::uint64_t>(source, "u64"); }
Result<std::uint64_t> read_usize(Source& source) { return read_integer<std::uint64_t>(source, "usize"); }

Result<double> read_f64(Source& source) {
  auto number = source.read_number("f64");
  if (!number) return std::unexpected(std::move(number.error()));
  return number->as_number();
}

Result<float> read_f32(Source& source) {
  auto number = source.read_number("f32");
  if (!number) return std::unexpected(std::move(number.error()));
  // Whole numbers go to float directly, not through a double.
  switch (number->kind()) {
    // Rounding twice can differ from rounding once: 2^60 + 2^36 + 1 becomes 2^60 + 2^36 as a
    // double, a tie that then falls to 2^60, but the direct cast gives 2^60 + 2^37.
    case Kind::UInt:
      return static_cast<float>(number->as_uint());
    case Kind::Int:
      return static_cast<float>(number->as_int());
    default:
      return nearest_float(number->as_float());
  }
}

Result<bool> read_bool(Source& source) { return source.read_bool("a boolean"); }

Result<void> read_string(Source& source, std::string& out) { return source.read_string(out, "a string"); }

Result<void> read_any(Source& source, Value& out) { return source.read_any(out); }

RecordShape::RecordShape(std::string_view name, std::vector<FieldShape> fields)
    : expected_("struct " + std::string(name)), fields_(std::move(fields)) {
  // A 65th field would need a shift by 64, which is undefined for a 64-bit mask.
  if (fields_.size() > 64) std::abort();  // the reader marks seen fields in 64 bits
  array_text_ =
      expected_ + " with " + std::to_string(fields_.size()) + (fields_.size() == 1 ? " element" : " elements");
}

int RecordShape::find(std::string_view key) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

Result<void> read_record(Source& source, const RecordShape& shape, FieldReader read_field) {
  using Form = Source::Form;
  auto form = source.begin_record(shape.expected());
  if (!form) return std::unexpected(std::move(form.error()));
  const auto& fields = shape.fields();

  if (*form == Form::Array) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      auto more = source.next_element();
      if (!more) return std::unexpected(std::move(more.error()));
      if (!*more) {
        // The loop goes on and asks `next_element` again for each later field, so the source must
        // keep answering that nothing is left.
        if (fields[i].presence == Presence::Default) continue;
        return std::unexpected(source.record_fault(
            Form::Array, "invalid length " + std::to_string(i) + ", expected " + shape.array_text()));
      }
      if (auto value = read_field(i); !value) return value;
    }
    return source.end(Form::Array);
  }

  std::uint64_t seen = 0;
  for (;;) {
    auto key = source.next_key();
    if (!key) return std::unexpected(std::move(key.error()));
    if (!*key) break;
    const int index = shape.find(**key);
    // Tested before the colon, so `{"id":"a","id"}` faults as a duplicate. Keys outside the shape
    // have no bit and may repeat.
    if (index >= 0 && (seen & (std::uint64_t{1} << index)) != 0) {
      return std::unexpected(source.record_fault(Form::Object, "duplicate field `" + std::string(**key) + "`"));
    }
    if (auto colon = source.expect_colon(); !colon) return colon;
    if (index < 0) {
      if (auto skipped = source.skip_value(); !skipped) return skipped;
      continue;
    }
    seen |= std::uint64_t{1} << index;
    if (auto value = read_field(static_cast<std::size_t>(index)); !value) return value;
  }
  // Default and Optional fields are not checked here; their members stay as the caller constructed
  // them.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].presence == Presence::Required && (seen & (std::uint64_t{1} << i)) == 0) {
      return std::unexpected(source.record_fault(Form::Object, "missing field `" + fields[i].key + "`"));
    }
  }
  return source.end(Form::Object);
}

}  // namespace json
