#include "base/batch_worker.h"

#include <chrono>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace ov {
namespace {

// A short pause in a wait that watches a counter: it lets the other side's
// writes through sooner and spares the core.
void pause() {
#if defined(__x86_64__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

constexpr auto kWatchBeforeSleep = std::chrono::milliseconds(1);

}  // namespace

BatchWorker::BatchWorker(Work work) : work_(std::move(work)), thread_([this] { run(); }) {
  // A longer piece still fits: the batch's room grows for it.
  filling().bytes.reserve(kBatchBytes + kBatchBytes / 4);
}

bool BatchWorker::add(std::uint32_t tag, std::string_view bytes) {
  if (refusing_.load(std::memory_order_relaxed)) return false;
  Batch& batch = filling();
  batch.pieces.push_back({tag, static_cast<std::uint32_t>(bytes.size()), batch.bytes.size()});
  batch.bytes.append(bytes);
  if (batch.bytes.size() >= kBatchBytes) hand_over();
  return true;
}

void BatchWorker::hand_over() {
  const std::size_t handed = handed_.load(std::memory_order_relaxed) + 1;
  handed_.store(handed, std::memory_order_seq_cst);
  wake_worker();
  // The next batch is free once the one that last held its place is worked;
  // the worker is busy with it, so this wait is short.
  while (handed - worked_.load(std::memory_order_acquire) >= kBatches) {
    for (int k = 0; k < 64; ++k) pause();
    std::this_thread::yield();
  }
  Batch& next = filling();
  if (next.bytes.capacity() == 0) next.bytes.reserve(kBatchBytes + kBatchBytes / 4);
}

void BatchWorker::wake_worker() {
  if (!sleeping_.load(std::memory_order_seq_cst)) return;
  // Taken and let go, so that a worker between its last look and its sleep
  // is asleep by the time of the call.
  { const std::lock_guard lock(mutex_); }
  woken_.notify_one();
}

void BatchWorker::wait_for_batch(std::size_t next) {
  const auto ready = [&] {
    return handed_.load(std::memory_order_seq_cst) != next || done_.load(std::memory_order_seq_cst);
  };
  const auto until = std::chrono::steady_clock::now() + kWatchBeforeSleep;
  while (!ready()) {
    for (int k = 0; k < 256 && !ready(); ++k) pause();
    if (ready() || std::chrono::steady_clock::now() < until) continue;
    std::unique_lock lock(mutex_);
    sleeping_.store(true, std::memory_order_seq_cst);
    woken_.wait(lock, ready);
    sleeping_.store(false, std::memory_order_relaxed);
  }
}

void BatchWorker::run() {
  for (std::size_t next = 0;; ++next) {
    wait_for_batch(next);
    // Once the reader is done, `handed_` is final.
    if (handed_.load(std::memory_order_acquire) == next) return;
    Batch& batch = ring_[next % kBatches];
    if (!refused_) {
      for (const Piece& piece : batch.pieces) {
        const std::string_view bytes(batch.bytes.data() + piece.offset, piece.size);
        if (work_(piece.tag, bytes)) continue;
        refused_ = Refused{piece.tag, std::string(bytes)};
        refusing_.store(true, std::memory_order_relaxed);
        break;
      }
    }
    batch.bytes.clear();
    batch.pieces.clear();
    worked_.store(next + 1, std::memory_order_release);
  }
}

const std::optional<BatchWorker::Refused>& BatchWorker::finish() {
  if (!finished_) {
    finished_ = true;
    if (!filling().pieces.empty())
      handed_.store(handed_.load(std::memory_order_relaxed) + 1, std::memory_order_seq_cst);
    done_.store(true, std::memory_order_seq_cst);
    wake_worker();
    thread_.join();
  }
  return refused_;
}

}  // namespace ov
