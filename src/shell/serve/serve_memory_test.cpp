// What peers can make the loopback shell hold, against the real program:
// strangers that announce huge bodies, a call whose body is nothing but
// nested arrays or short keys, clients that never read their answers, and a flood of
// strangers around a kept-alive caller.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

#include "json/reader.h"
#include "main/argument_limits.h"
#include "shell/serve/http_limits.h"
#include "testing/loopback_socket.h"
#include "testing/process_memory.h"
#include "testing/repeated_text.h"
#include "testing/serve_process.h"
#include "testing/waiting.h"

namespace {

using testing_support::LoopbackSocket;
using testing_support::process_memory;
using testing_support::repeated;
using testing_support::ServeProcess;

constexpr std::size_t kMiB = 1024 * 1024;
const std::string kBootstrapped = R"({"ok":{"first_run":true,"profile_count":1}})";

std::string host_line(const ServeProcess& serve) { return "Host: 127.0.0.1:" + std::to_string(serve.port()) + "\r\n"; }

// Bounds the program's address space to what it uses now and `room` more,
// so that memory reserved for a length a peer only announced ends it.
void limit_address_space(const ServeProcess& serve, std::size_t room) {
  const rlimit limit{process_memory(serve.pid()).address_space + room, RLIM_INFINITY};
  ASSERT_EQ(prlimit(serve.pid(), RLIMIT_AS, &limit, nullptr), 0);
}

TEST(ServeMemory, StrangersAnnouncingHugeBodiesAreRefusedBeforeAnyIsReadAndMemoryStaysFlat) {
  ServeProcess serve;
  // Warm: the page, a call and a task, so every thread and its memory pools exist.
  ASSERT_TRUE(serve.client().Get("/"));
  ASSERT_TRUE(serve.sign_in_as_admin().starts_with(R"({"ok":)"));
  const auto before = process_memory(serve.pid());
  limit_address_space(serve, 768 * kMiB);

  // Eight strangers announce the largest body there is and send 16 MiB of it.
  const std::string body_part(16 * kMiB, 'x');
  const std::string announced = "Content-Length: " + std::to_string(shell::kMaxBodyBytes) + "\r\n\r\n";
  const std::string heads[] = {
      "GET / HTTP/1.1\r\n" + host_line(serve) + announced,
      "HEAD / HTTP/1.1\r\n" + host_line(serve) + announced,
      "GET /ipc/list_documents HTTP/1.1\r\n" + host_line(serve) + announced,
      "POST /ipc/list_documents HTTP/1.1\r\n" + host_line(serve) + announced,
  };
  std::vector<std::unique_ptr<LoopbackSocket>> strangers;
  for (int i = 0; i < 8; ++i) {
    strangers.push_back(std::make_unique<LoopbackSocket>(serve.port()));
    strangers.back()->send(heads[i % 4]);
  }
  // Each is answered from its head alone, before a byte of its body came.
  for (int i = 0; i < 8; ++i) {
    const auto answers = strangers[i]->answers(1);
    ASSERT_EQ(answers.size(), 1u) << heads[i % 4] << strangers[i]->received();
    EXPECT_EQ(answers[0].status, i % 4 == 3 ? 403 : 400) << heads[i % 4];
  }
  for (auto& stranger : strangers) stranger->send(body_part);  // dropped unread, or refused

  // Two calls with the key announce as much and send a little: they hold
  // what arrived, not what was announced.
  std::vector<std::unique_ptr<LoopbackSocket>> callers;
  for (int i = 0; i < 2; ++i) {
    callers.push_back(std::make_unique<LoopbackSocket>(serve.port()));
    ASSERT_TRUE(
        callers.back()->send(serve.call_head("list_documents", shell::kMaxBodyBytes) + "[" + std::string(kMiB, ' ')));
  }
  for (auto& stranger : strangers) EXPECT_TRUE(stranger->closed_by_peer());

  // Still answering, and no more resident than before (give or take).
  EXPECT_TRUE(serve.call("profiles_bootstrap").starts_with(R"({"ok":{)"));
  const auto after = process_memory(serve.pid());
  ASSERT_GT(after.peak_resident, 0u) << "the program has ended";
  EXPECT_LT(after.peak_resident, before.peak_resident + 24 * kMiB)
      << "peak resident " << before.peak_resident / kMiB << " MiB before, " << after.peak_resident / kMiB
      << " MiB after";
}

TEST(ServeMemory, ABodyOfNestedEmptyArraysIsRefusedWhileReadWithinAFewTimesItsSize) {
  ServeProcess serve;
  ASSERT_EQ(serve.call("profiles_bootstrap"), kBootstrapped);
  // 8 MiB of arrays four deep, two bytes a value: parsed whole, some 29
  // times the body.
  const std::string piece = "[[[[]]]],";
  std::string body = "[" + repeated(piece, 8 * kMiB / piece.size()) + "[]]";
  const auto before = process_memory(serve.pid());
  const std::string limit = std::to_string(app::argument_value_limit(body.size()));
  EXPECT_EQ(serve.call("profiles_bootstrap", body), R"({"err":"The arguments hold more than )" + limit +
                                                        " values, too many for their " + std::to_string(body.size()) +
                                                        R"( bytes."})");
  const auto after = process_memory(serve.pid());
  EXPECT_LT(after.peak_resident, before.peak_resident + 6 * body.size())
      << "a body of " << body.size() / kMiB << " MiB took the peak from " << before.peak_resident / kMiB << " to "
      << after.peak_resident / kMiB << " MiB";

  // A call as large of long text is read whole.
  ASSERT_TRUE(serve.sign_in_as_admin().starts_with(R"({"ok":)"));
  auto note = json::parse(serve.call("create_document", R"({"title":"Long","templateId":""})"));
  ASSERT_TRUE(note && note->find("ok"));
  const std::string id = note->find("ok")->find("id")->as_string();
  body = R"({"documentId":")" + id + R"(","blockType":"text","content":")" + std::string(8 * kMiB, 'w') +
         R"(","position":1})";
  const std::string created = serve.call("create_block", body);
  EXPECT_TRUE(created.starts_with(R"({"ok":{)")) << created.substr(0, 200);
}

TEST(ServeMemory, ABodyOfShortKeysIsRefusedWhileReadWithinAFewTimesItsSize) {
  ServeProcess serve;
  ASSERT_EQ(serve.call("profiles_bootstrap"), kBootstrapped);
  // 32 MiB of members with keys of 27 digits, 32 bytes a member: one value
  // each, within the values allowed, but seven times the body once read.
  std::string body = "{";
  for (std::uint64_t i = 0; body.size() < 32 * kMiB; ++i) {
    body += "\"" + std::to_string(100000000000000000ull + i) + "123456789\":0,";
  }
  body += "\"end\":0}";
  const auto before = process_memory(serve.pid());
  EXPECT_EQ(serve.call("profiles_bootstrap", body),
            R"({"err":"The arguments would take more than )" + std::to_string(app::argument_byte_limit(body.size())) +
                " bytes once read, too many for their " + std::to_string(body.size()) + R"( bytes."})");
  const auto after = process_memory(serve.pid());
  EXPECT_LT(after.peak_resident, before.peak_resident + 5 * body.size())
      << "a body of " << body.size() / kMiB << " MiB took the peak from " << before.peak_resident / kMiB << " to "
      << after.peak_resident / kMiB << " MiB";
}

// Prose of `bytes` bytes: words and blanks, nothing a JSON string escapes.
std::string prose(std::size_t bytes) {
  constexpr std::string_view kWords = "the quick brown fox jumps over the lazy dog while seven wizards hum ";
  std::string text = repeated(kWords, bytes / kWords.size() + 1);
  text.resize(bytes);
  return text;
}

TEST(ServeMemory, ACallOfOneLongTextTakesAtMostAboutThreeTimesItsBody) {
  ServeProcess serve;
  ASSERT_TRUE(serve.sign_in_as_admin().starts_with(R"({"ok":)"));
  auto note = json::parse(serve.call("create_document", R"({"title":"Long","templateId":""})"));
  ASSERT_TRUE(note && note->find("ok"));
  const std::string id = note->find("ok")->find("id")->as_string();
  auto block = json::parse(serve.call(
      "create_block", R"({"documentId":")" + id + R"(","blockType":"text","content":"short","position":0})"));
  ASSERT_TRUE(block && block->find("ok"));
  const std::string block_id = block->find("ok")->find("id")->as_string();

  // The body once as it arrives, then its text once in the arguments and
  // once where the store writes it: about three times the body, whatever the
  // call does with it on the way (the answer carries the block back whole).
  const std::string text = prose(48 * kMiB);
  // The same of many lines: every line end an escape in the JSON text.
  std::string lines;
  const std::string line = prose(79) + "\\n";
  while (lines.size() < 48 * kMiB) lines += line;
  const struct {
    const char* name;
    std::string body;
  } calls[] = {
      {"create_block", R"({"documentId":")" + id + R"(","blockType":"text","content":")" + text + R"(","position":1})"},
      {"update_block", R"({"id":")" + block_id + R"(","content":")" + text + R"("})"},
      {"import_markdown", R"({"title":"Imported","markdown":"# Imported\n\n)" + text + R"(","folderId":null})"},
      {"import_markdown", R"({"title":"Lines","markdown":")" + lines + R"(","folderId":null})"},
  };
  for (const auto& call : calls) {
    ASSERT_TRUE(testing_support::reset_peak_resident(serve.pid()));
    const auto before = process_memory(serve.pid());
    const std::string answer = serve.call(call.name, call.body);
    const auto after = process_memory(serve.pid());
    EXPECT_TRUE(answer.starts_with(R"({"ok":)")) << call.name << ": " << answer.substr(0, 200);
    EXPECT_LT(after.peak_resident, before.resident + 3 * call.body.size() + 16 * kMiB)
        << call.name << " of " << call.body.size() / kMiB << " MiB took the peak from " << before.resident / kMiB
        << " to " << after.peak_resident / kMiB << " MiB";
  }
}

TEST(ServeMemory, ClientsThatNeverReadTheirAnswersShareOneCopyOfTheFileTheyAskFor) {
  ServeProcess serve;
  auto page = serve.client().Get("/");
  ASSERT_TRUE(page);
  const auto script_at = page->body.find("src=\"/assets/");
  ASSERT_NE(script_at, std::string::npos) << page->body;
  const std::string path = page->body.substr(script_at + 5, page->body.find('"', script_at + 5) - script_at - 5);
  auto script = serve.client().Get(path);
  ASSERT_TRUE(script);
  ASSERT_GT(script->body.size(), 256 * 1024u) << path << " is too small to show anything";
  const auto before = process_memory(serve.pid());

  // 150 clients each ask for it twenty times in one write and read nothing.
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "GET " + path + " HTTP/1.1\r\n" + host_line(serve) + "\r\n";
  std::vector<std::unique_ptr<LoopbackSocket>> clients;
  for (int i = 0; i < 150; ++i) {
    clients.push_back(std::make_unique<LoopbackSocket>(serve.port()));
    ASSERT_TRUE(clients.back()->send(twenty));
  }
  EXPECT_TRUE(testing_support::eventually("every client to be sent the start of an answer", [&] {
    for (const auto& client : clients) {
      if (client->waiting_bytes() == 0) return false;
    }
    return true;
  }));
  EXPECT_EQ(serve.call("profiles_bootstrap"), kBootstrapped);
  const auto after = process_memory(serve.pid());
  EXPECT_LT(after.resident, before.resident + 32 * kMiB)
      << "150 clients that do not read, asking for " << script->body.size() / 1024 << " KiB: resident "
      << before.resident / kMiB << " MiB before, " << after.resident / kMiB << " MiB after";

  // A client that reads gets all twenty, each whole.
  const auto answers = clients.front()->answers(20);
  ASSERT_EQ(answers.size(), 20u);
  for (const auto& answer : answers) EXPECT_EQ(answer.body, script->body);
}

TEST(ServeMemory, AKeptAliveCallerKeepsItsConnectionWhileStrangersFloodIn) {
  ServeProcess serve;
  LoopbackSocket caller(serve.port());
  const std::string call = serve.call_head("profiles_bootstrap", 2) + "{}";
  ASSERT_TRUE(caller.send(call));
  const auto first = caller.answers(1);
  ASSERT_EQ(first.size(), 1u) << caller.received();
  ASSERT_EQ(first[0].body, kBootstrapped);
  std::size_t answered = 1;

  // Three rounds: more strangers than the shell holds connect (some silent,
  // some halfway through a head, some done and closing), then the caller,
  // idle longer than any of them, makes fifteen calls.
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<LoopbackSocket>> strangers;
    for (std::size_t i = 0; i < shell::kMaxConnections + 88; ++i) {
      strangers.push_back(std::make_unique<LoopbackSocket>(serve.port()));
      if (i % 3 == 1) strangers.back()->send("GET / HTTP/1.1\r\nX-Slow: ");
      if (i % 3 == 2) strangers.back()->send("GET / HTTP/1.0\r\n\r\n");
    }
    // Room was made: the first strangers were let go.
    ASSERT_TRUE(strangers.front()->closed_by_peer()) << "round " << round;
    for (int n = 0; n < 15; ++n) {
      ASSERT_TRUE(caller.send(call)) << "round " << round << ", call " << n << ": the caller was closed";
      const auto answers = caller.answers(++answered);
      ASSERT_EQ(answers.size(), answered) << "round " << round << ", call " << n << ": " << caller.received().size();
      EXPECT_EQ(answers.back().body, kBootstrapped);
    }
  }
}

}  // namespace
