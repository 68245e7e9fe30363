// Figures for the loopback shell, against the real ostravellium-serve: the
// median time of a call on a kept-alive connection beside a direct SQLite
// read of the same row in the same loop; the resident size after 100 calls
// of 10 MB; and the time of a call while 200 slow clients trickle. Prints
// the figures; it checks nothing.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "json/reader.h"
#include "testing/bench_timing.h"
#include "testing/loopback_socket.h"
#include "testing/process_memory.h"
#include "testing/serve_process.h"

namespace {

using testing_support::median;

using Clock = std::chrono::steady_clock;
using testing_support::LoopbackSocket;
using testing_support::ServeProcess;

// One round of the first measurement is one call and one direct read, so each of its two medians
// rests on 2000 samples.
constexpr int kCalls = 2000;
constexpr int kLargeCalls = 100;
// Counts the content alone; the JSON around it adds a few bytes. The unit is decimal, so one call
// carries about 9.5 of the MiB that the resident figures are printed in.
constexpr std::size_t kLargeBytes = 10'000'000;
constexpr int kSlowClients = 200;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Callers dereference what they have just checked with no else branch, which holds only because
// this never returns.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "serve_bench: %s\n", what.c_str());
  std::exit(1);
}

// A kept-alive client, as the page's browser is.
std::unique_ptr<httplib::Client> kept_alive_client(const ServeProcess& serve) {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", serve.port());
  client->set_keep_alive(true);
  client->set_tcp_nodelay(true);  // the client's own writes are not what is measured
  client->set_read_timeout(120, 0);
  return client;
}

// An empty result means that no response arrived, so it is tested before the status. A 200 is not
// enough either: the body must begin with the exact bytes {"ok":, a prefix test cheap enough to
// stay inside the timed loops.
std::string call(httplib::Client& client, const ServeProcess& serve, const std::string& name, const std::string& args) {
  auto result = client.Post(("/ipc/" + name).c_str(), {{"X-Ostravellium-Key", serve.key()}}, args, "application/json");
  if (!result || result->status != 200) fail("no answer to " + name);
  if (!result->body.starts_with(R"({"ok":)")) fail(name + ": " + result->body.substr(0, 200));
  return result->body;
}

// Each lookup runs only if the one before it found something, so a gap anywhere ends in a null id
// and stops the run. The id is returned by value because the pointers lead into `parsed`, which
// ends here.
std::string ok_id(const std::string& envelope) {
  auto parsed = json::parse(envelope);
  const json::Value* ok = parsed ? parsed->find("ok") : nullptr;
  const json::Value* id = ok ? ok->find("id") : nullptr;
  if (!id || !id->is_string()) fail("no id in " + envelope.substr(0, 200));
  return id->as_string();
}

// VmRSS and VmHWM of the process, in MiB.
std::pair<double, double> resident_mib(pid_t pid) {
  const auto memory = testing_support::process_memory(pid);
  return {testing_support::in_mib(memory.resident), testing_support::in_mib(memory.peak_resident)};
}

void kept_alive_beside_sqlite(ServeProcess& serve, httplib::Client& client, const std::string& note) {
  sqlite3* db = nullptr;
  const std::string path = (serve.data_dir() / "ostravellium.db").string();
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) fail("cannot open " + path);
  sqlite3_stmt* read = nullptr;
  // Prepared once outside the loop, so the read figure leaves out compiling the SQL.
  sqlite3_prepare_v2(db, "SELECT * FROM documents WHERE id = ?1", -1, &read, nullptr);
  const std::string args = R"({"id":")" + note + R"("})";
  std::vector<double> calls;
  std::vector<double> reads;
  // Call and read alternate, so a change in the machine's load during the run falls on both
  // medians alike.
  for (int i = 0; i < kCalls; ++i) {
    auto start = Clock::now();
    call(client, serve, "get_document", args);
    calls.push_back(millis(Clock::now() - start));

    start = Clock::now();
    sqlite3_bind_text(read, 1, note.data(), static_cast<int>(note.size()), SQLITE_TRANSIENT);
    std::size_t bytes = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(read); ++c) {
        // Asking for the size of every column makes SQLite fetch the whole row, and the sum shows
        // below that a row came back.
        bytes += static_cast<std::size_t>(sqlite3_column_bytes(read, c));
      }
    }
    // A statement that has been stepped refuses new bindings until it is reset, so the next round
    // depends on this.
    sqlite3_reset(read);
    reads.push_back(millis(Clock::now() - start));
    if (bytes == 0) fail("the row was not read");
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has one.
  sqlite3_finalize(read);
  sqlite3_close(db);
  const double call_ms = median(calls);
  const double read_ms = median(reads);
  std::printf("kept-alive get_document             median %8.3f ms\n", call_ms);
  std::printf("direct SQLite read of the same row  median %8.3f ms\n", read_ms);
  // The difference of the two medians, not the median of the differences: 0.300 ms and 0.010 ms
  // print as 0.290 ms and 30x.
  std::printf("  overhead of the call              median %8.3f ms (%.0fx)\n", call_ms - read_ms, call_ms / read_ms);
}

void resident_after_large_calls(ServeProcess& serve, httplib::Client& client, const std::string& block) {
  const auto [idle, idle_peak] = resident_mib(serve.pid());
  const std::string args = R"({"id":")" + block + R"(","content":")" + std::string(kLargeBytes, 'x') + R"("})";
  const auto start = Clock::now();
  for (int i = 0; i < kLargeCalls; ++i) call(client, serve, "update_block", args);
  // A mean, unlike the medians elsewhere: 5000 ms over 100 calls gives 50 ms.
  const double each = millis(Clock::now() - start) / kLargeCalls;
  // The peak is the process's highest since it started, so it also covers the measurements made
  // before this one.
  const auto [after, peak] = resident_mib(serve.pid());
  std::printf("resident before %d calls of 10 MB    %8.1f MiB\n", kLargeCalls, idle);
  std::printf("resident after them                 %8.1f MiB (peak %.1f MiB, %.0f ms a call)\n", after, peak, each);
  // Back to small notes, so the figures after this do not carry 10 MB.
  call(client, serve, "update_block", R"({"id":")" + block + R"(","content":"short"})");
}

void calls_while_slow_clients_trickle(ServeProcess& serve, const std::string& note) {
  const std::string args = R"({"id":")" + note + R"("})";
  // Run once alone and once under load with the same steps, so the two pairs of figures compare
  // directly. The fresh samples include connecting, since that client is built after the clock
  // starts.
  const auto measure = [&](std::vector<double>& kept, std::vector<double>& fresh) {
    auto client = kept_alive_client(serve);
    for (int i = 0; i < 200; ++i) {
      auto start = Clock::now();
      call(*client, serve, "get_document", args);
      kept.push_back(millis(Clock::now() - start));
      start = Clock::now();
      httplib::Client once("127.0.0.1", serve.port());
      call(once, serve, "get_document", args);
      fresh.push_back(millis(Clock::now() - start));
    }
  };
  std::vector<double> kept_alone, fresh_alone, kept_slow, fresh_slow;
  measure(kept_alone, fresh_alone);

  std::vector<std::unique_ptr<LoopbackSocket>> slow;
  for (int i = 0; i < kSlowClients; ++i) {
    slow.push_back(std::make_unique<LoopbackSocket>(serve.port()));
    // No blank line ends the headers, so the request stays incomplete and the server has to go on
    // waiting for the rest.
    slow.back()->send("POST /ipc/get_document HTTP/1.1\r\nX-Slow: ");
  }
  std::mutex mutex;
  std::condition_variable stop;
  bool stopping = false;
  std::thread trickler([&] {
    std::unique_lock lock(mutex);
    // A timeout with `stopping` still false returns false, and each socket gets one more byte of
    // its header value; true ends the loop. The lock is released while waiting but held while
    // sending.
    while (!stop.wait_for(lock, std::chrono::seconds(1), [&] { return stopping; })) {
      for (auto& socket : slow) socket->send("a");
    }
  });
  measure(kept_slow, fresh_slow);
  {
    // Set under the mutex, so the change cannot fall between the trickler's test of the flag and
    // its sleep and go unnoticed.
    std::lock_guard guard(mutex);
    stopping = true;
  }
  stop.notify_one();
  // Joined before the sockets, mutex and flag it uses by reference go out of scope.
  trickler.join();
  std::printf("call alone, kept-alive / new conn.  median %8.3f / %.3f ms\n", median(kept_alone), median(fresh_alone));
  std::printf("with %d slow clients trickling     median %8.3f / %.3f ms (max %.3f / %.3f ms)\n", kSlowClients,
              median(kept_slow), median(fresh_slow), *std::max_element(kept_slow.begin(), kept_slow.end()),
              *std::max_element(fresh_slow.begin(), fresh_slow.end()));
}

}  // namespace

int main() {
  ServeProcess serve;
  auto client = kept_alive_client(serve);
  call(*client, serve, "profile_login",
       std::string(R"({"username":"admin","password":")") + testing_support::kAdminPassword + "\"}");
  const std::string note = ok_id(call(*client, serve, "create_document", R"({"title":"Measured","templateId":""})"));
  const std::string block =
      ok_id(call(*client, serve, "create_block",
                 R"({"documentId":")" + note + R"(","blockType":"text","content":"short","position":0})"));

  kept_alive_beside_sqlite(serve, *client, note);
  calls_while_slow_clients_trickle(serve, note);
  // Last, so the 10 MB writes do not weigh on the call times measured above.
  resident_after_large_calls(serve, *client, block);
  return 0;
}
