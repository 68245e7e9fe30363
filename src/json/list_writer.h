// JSON text of records and of lists of them. A record type
// provides `void write_json(std::string&, const R&)`, found by argument lookup.
#pragma once

#include <string>
#include <vector>

namespace json {

template <class R>
void write_json_list(std::string& out, const std::vector<R>& list) {
  out.push_back('[');
  bool first = true;
  for (const auto& item : list) {
    if (!first) out.push_back(',');
    first = false;
    write_json(out, item);
  }
  out.push_back(']');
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
