// Work on the bytes of many rows, done on a second thread while this one
// steps the statement. The engine's bytes last only until the next step, so
// each row's are copied into a batch; the worker takes the full batches in
// turn and hands their pieces to the work in the order they were added. The
// engine's reading, which mostly waits on pages, and the work on what it read
// then overlap. A piece the work refuses ends the work: no later piece is
// worked, and the reader learns of it at a later `add`.
//
// The batches go round a ring that each side passes on by a counter. A batch
// fills in well under a millisecond, so the worker waits for the next one by
// watching the counter, and sleeps only after a millisecond without one: a
// sleep and a wake-up for each batch would cost more than the copying.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ov {

class BatchWorker {
 public:
  // Called on the worker with each piece's tag and bytes; false refuses it.
  using Work = std::function<bool(std::uint32_t tag, std::string_view bytes)>;
  struct Refused {
    std::uint32_t tag = 0;
    std::string bytes;
  };

  explicit BatchWorker(Work work);
  BatchWorker(const BatchWorker&) = delete;
  BatchWorker& operator=(const BatchWorker&) = delete;
  ~BatchWorker() { finish(); }

  // Adds a piece to be worked; false once the work has refused one.
  bool add(std::uint32_t tag, std::string_view bytes);
  // Waits until every piece added is worked and ends the thread; the piece
  // refused, if any. Called again, answers the same.
  const std::optional<Refused>& finish();

 private:
  // A batch is handed over once it holds this many bytes; the ring's batches
  // together stay within the caches.
  static constexpr std::size_t kBatchBytes = std::size_t{64} << 10;
  static constexpr std::size_t kBatches = 16;
  struct Piece {
    std::uint32_t tag;
    std::uint32_t size;
    std::size_t offset;
  };
  struct Batch {
    std::string bytes;
    std::vector<Piece> pieces;
  };
  Batch& filling() { return ring_[handed_.load(std::memory_order_relaxed) % kBatches]; }
  // Passes the batch filling on, and waits until the next one is free.
  void hand_over();
  // Wakes the worker if it sleeps; after `handed_` or `done_` changed.
  void wake_worker();
  // The worker's: waits until batch `next` is handed over or the reader is done.
  void wait_for_batch(std::size_t next);
  void run();

  Work work_;
  std::array<Batch, kBatches> ring_;
  std::atomic<std::size_t> handed_{0};  // batches handed over, the reader's count
  std::atomic<std::size_t> worked_{0};  // batches worked, the worker's count
  std::atomic<bool> done_{false};       // the reader adds no more
  std::atomic<bool> sleeping_{false};   // the worker sleeps or is about to
  std::mutex mutex_;                    // for the worker's sleep
  std::condition_variable woken_;
  std::atomic<bool> refusing_{false};  // set once the work has refused a piece
  std::optional<Refused> refused_;     // the worker's until it ends
  bool finished_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace ov
