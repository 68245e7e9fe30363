// Writes and reads a JSON document of about 10 MB and prints the speed of
// each direction in MB/s. Not a test: run it by hand after changing the JSON
// module (build-dir/bench_json_bench).
#include <algorithm>
#include <chrono>
#include <expected>
#include <cstdio>
#include <string>

#include "json/reader.h"
#include "json/value.h"
#include "json/writer.h"

namespace {

// Notes with blocks, properties, tags and an embedding vector: the shapes the
// system stores and answers with.
json::Value make_document(std::size_t target_bytes) {
  json::Array notes;
  std::size_t estimate = 0;
  // The loop runs on an estimated size, not a measured one: for 10,485,760 bytes at 1,500 a note
  // it stops after 6,991 notes.
  for (int i = 0; estimate < target_bytes; ++i) {
    json::Array blocks;
    for (int b = 0; b < 8; ++b) {
      json::Object props;
      props["checked"] = json::Value(b % 2 == 0);
      props["level"] = json::Value(-b);
      json::Object block;
      block["id"] = json::Value("block-" + std::to_string(i) + "-" + std::to_string(b));
      block["block_type"] = json::Value(b % 3 == 0 ? "heading" : "text");
      // Quotes, tab and newline make the writer escape and the reader unescape, while the two-byte
      // é exercises non-ASCII text.
      block["content"] = json::Value("Some text of block " + std::to_string(b) +
                                     " with \"quotes\", a tab\t, caf\xc3\xa9 and a line\nbreak.");
      block["position"] = json::Value(b);
      block["props"] = json::Value(std::move(props));
      blocks.emplace_back(std::move(block));
    }
    json::Array embedding;
    // Fractions from -0.5 up to about 31.37 put floating-point formatting and parsing into the
    // figures.
    for (int k = 0; k < 32; ++k) embedding.emplace_back(0.001 * (i % 997) * (k + 1) - 0.5);
    json::Array tags;
    tags.emplace_back("alpha");
    tags.emplace_back("beta");
    json::Object note;
    note["id"] = json::Value("note-" + std::to_string(i));
    note["title"] = json::Value("Title number " + std::to_string(i));
    note["tags"] = json::Value(std::move(tags));
    note["blocks"] = json::Value(std::move(blocks));
    note["embedding"] = json::Value(std::move(embedding));
    // The multiplication is done in 64 bits because the factor alone exceeds 32; the largest
    // product here, about 8.6e15, fits easily.
    note["count"] = json::Value(std::uint64_t{1234567890123ull} * static_cast<std::uint64_t>(i));
    notes.emplace_back(std::move(note));
    estimate += 1500;
  }
  return json::Value(std::move(notes));
}

template <class F>
double seconds(F&& f) {
  // A steady clock keeps system time adjustments out of the measurement.
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  const json::Value document = make_document(10u << 20);
  std::string text;
  double write_best = 1e9;
  double read_best = 1e9;
  for (int round = 0; round < 5; ++round) {
    // The fastest of five rounds is kept, which damps interference from other processes.
    write_best = std::min(write_best, seconds([&] { text = json::to_text(document); }));
    // Declared inside the round but outside the timed call, so freeing the parsed tree is not
    // counted as reading.
    std::expected<json::Value, json::Error> back;
    read_best = std::min(read_best, seconds([&] { back = json::parse(text); }));
    // Compared after timing stops; a failed parse or a changed value ends the run with status 1
    // before speeds are printed.
    if (!back || !(*back == document)) {
      std::fprintf(stderr, "read back differs\n");
      return 1;
    }
  }
  // Speeds use the real text length, in units of 1,048,576 bytes, so a rough estimate above does
  // not skew them.
  const double mb = static_cast<double>(text.size()) / (1 << 20);
  std::printf("document: %.1f MB\n", mb);
  std::printf("write: %.0f MB/s\n", mb / write_best);
  std::printf("read:  %.0f MB/s\n", mb / read_best);
  return 0;
}
