// The readers of a call's arguments on any JSON text: every typed reader of
// the argument object, and the record readers of table data, answer a value
// or a refusal; a refusal is a message, never an empty one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json/record_reader.h"
#include "main/args.h"
#include "main/command_call.h"
#include "model_server/wire_records.h"
#include "tables/table_data_reader.h"

namespace {

template <class T>
void check(const ov::Outcome<T>& outcome) {
  if (!outcome && outcome.error().empty()) __builtin_trap();
}

void read_every_way(const app::Args& args, std::string_view key) {
  check(args.text(key));
  check(args.optional_text(key));
  check(args.boolean(key));
  check(args.optional_boolean(key));
  check(args.int32(key));
  check(args.optional_int32(key));
  check(args.uint32(key));
  check(args.int64(key));
  check(args.optional_int64(key));
  check(args.count(key));
  check(args.optional_count(key));
  check(args.f64(key));
  check(args.value(key));
  check(args.optional_value(key));
  check(args.text_list(key));
  check(args.optional_text_list(key));
  check(args.record(key, tables::read_table_data));
  check(args.optional_record(key, json::from_value<model_server::ChatMessage>));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto payload = app::json_arguments(text);
  if (!payload) return 0;
  app::Args args("fuzz_command", *payload);
  for (std::string_view key : {"a", "id", "title", "table", "tags", "n"}) read_every_way(args, key);
  return 0;
}
