// JSON text of lists, of records and of lists of them. A record type
// provides `void write_json(std::string&, const R&)`, found by argument lookup.
#pragma once

#include <string>
#include <vector>

namespace json {

// The one array writer: `list` as a JSON array, each item written by
// `write_item(out, item)`.
template <class List, class WriteItem>
void write_list(std::string& out, const List& list, WriteItem&& write_item) {
  out.push_back('[');
  bool first = true;
  for (const auto& item : list) {
    if (!first) out.push_back(',');
    first = false;
    write_item(out, item);
  }
  out.push_back(']');
}

template <class R>
void write_json_list(std::string& out, const std::vector<R>& list) {
  write_list(out, list, [](std::string& o, const R& record) { write_json(o, record); });
}

template <class R>
std::string record_text(const R& record) {
  std::string out;
  write_json(out, record);
  return out;
}

template <class R>
std::string list_text(const std::vector<R>& list) {
  std::string out;
  write_json_list(out, list);
  return out;
}

}  // namespace json
