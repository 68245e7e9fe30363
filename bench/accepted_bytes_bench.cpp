// Memory per accepted byte of the loopback shell, against the real
// ostravellium-serve: one call at a time carrying one long string (a block's
// text, a note's title, a line of imported Markdown, Markdown and a block of
// many lines, the block text updated, and a note renamed), and what the program's peak resident size grew by while it
// ran, as a multiple of the call's body. The peak is reset before each call
// (/proc/<pid>/clear_refs), so each figure is that call's own. Prints the
// figures; it checks nothing.
//
//   bench_accepted_bytes_bench [MiB]   scales every string to MiB (default: 128, 64, 100, 100, 100, 128, 64)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "json/reader.h"
#include "testing/loopback_socket.h"
#include "testing/process_memory.h"
#include "testing/serve_process.h"

namespace {

using testing_support::in_mib;
using testing_support::LoopbackSocket;
using testing_support::process_memory;
using testing_support::ServeProcess;

constexpr std::size_t kMiB = 1024 * 1024;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "accepted_bytes_bench: %s\n", what.c_str());
  std::exit(1);
}

// Prose of `bytes` bytes: words and blanks, nothing a JSON string escapes.
std::string prose(std::size_t bytes) {
  static constexpr std::string_view kWords = "the quick brown fox jumps over the lazy dog while seven wizards hum ";
  std::string text;
  text.reserve(bytes);
  while (text.size() < bytes) text.append(kWords.substr(0, std::min(kWords.size(), bytes - text.size())));
  return text;
}

// Sends one call on a connection of its own; the answer's body.
std::string call(const ServeProcess& serve, const std::string& name, const std::string& body) {
  LoopbackSocket socket(serve.port());
  if (!socket.send(serve.call_head(name, body.size()) + body)) fail(name + ": the connection was closed");
  const auto answers = socket.answers(1);
  if (answers.empty()) fail(name + ": no answer");
  return answers[0].body;
}

std::string ok_id(const std::string& envelope) {
  auto parsed = json::parse(envelope);
  const json::Value* ok = parsed ? parsed->find("ok") : nullptr;
  const json::Value* id = ok ? ok->find("id") : nullptr;
  if (!id || !id->is_string()) fail("no id in " + envelope.substr(0, 200));
  return id->as_string();
}

struct Case {
  const char* what;
  std::string name;
  std::string body;
};

}  // namespace

int main(int argc, char** argv) {
  const std::size_t scale = argc > 1 ? std::strtoull(argv[1], nullptr, 10) * kMiB : 0;
  const auto size = [&](std::size_t mib) { return scale ? scale : mib * kMiB; };
  ServeProcess serve;
  if (!serve.sign_in_as_admin().starts_with(R"({"ok":)")) fail("no sign-in");
  const std::string note = ok_id(call(serve, "create_document", R"({"title":"Measured","templateId":""})"));
  const std::string block = ok_id(call(
      serve, "create_block", R"({"documentId":")" + note + R"(","blockType":"text","content":"short","position":0})"));

  std::vector<Case> cases;
  cases.push_back(
      {"a block's text", "create_block",
       R"({"documentId":")" + note + R"(","blockType":"text","content":")" + prose(size(128)) + R"(","position":1})"});
  cases.push_back({"a note's title", "create_document", R"({"title":")" + prose(size(64)) + R"(","templateId":""})"});
  cases.push_back({"a Markdown line", "import_markdown",
                   R"({"title":"Imported","markdown":")" + prose(size(100)) + R"(","folderId":null})"});
  // Lines: every line end is an escape in the JSON text.
  std::string lines;
  const std::string line = prose(79) + "\\n";
  while (lines.size() < size(100)) lines += line;
  cases.push_back({"Markdown of many lines", "import_markdown",
                   R"({"title":"Lines","markdown":")" + lines + R"(","folderId":null})"});
  cases.push_back({"a block of many lines", "create_block",
                   R"({"documentId":")" + note + R"(","blockType":"text","content":")" + lines + R"(","position":2})"});
  cases.push_back({"a block's text updated", "update_block",
                   R"({"id":")" + block + R"(","content":")" + prose(size(128)) + R"("})"});
  cases.push_back(
      {"a note renamed", "update_document", R"({"id":")" + note + R"(","title":")" + prose(size(64)) + R"("})"});

  std::printf("%-24s %-16s %10s %12s %10s\n", "call of one long string", "command", "body MiB", "peak +MiB", "x body");
  for (const Case& c : cases) {
    if (!testing_support::reset_peak_resident(serve.pid())) fail("the peak could not be reset");
    const auto before = process_memory(serve.pid());
    const std::string answer = call(serve, c.name, c.body);
    const auto after = process_memory(serve.pid());
    if (!answer.starts_with(R"({"ok":)")) fail(c.name + ": " + answer.substr(0, 200));
    const double growth = in_mib(after.peak_resident) - in_mib(before.resident);
    std::printf("%-24s %-16s %10.1f %12.1f %10.2f\n", c.what, c.name.c_str(), in_mib(c.body.size()), growth,
                growth / in_mib(c.body.size()));
  }
  return 0;
}
