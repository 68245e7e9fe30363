// Keeps the text index of one database handle current (text_index_store.h).
// The few notes written since the last search are indexed again before the
// next one, on the caller's connection. A long list (a file that held notes
// before it had the index, or many notes written by another program) is
// worked through in the background on a connection of its own, in short
// write transactions with the index's merging done in short steps between
// them (text_index_merging.h), and searches are answered the plain way until
// it is short again; they never wait for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "database/core/connection.h"

namespace search {

class TextIndex {
 public:
  TextIndex() = default;
  // Stops a background indexing under way and waits for it to end.
  ~TextIndex();
  TextIndex(const TextIndex&) = delete;
  TextIndex& operator=(const TextIndex&) = delete;

  // On the caller's locked connection, outside any transaction: makes the
  // tables when missing, indexes the notes listed since, or starts the
  // background indexing of a long list. True when every note is indexed.
  bool refresh(db::Connection& conn) { return bring_up(conn) == State::Current; }

  // What `bring_up` leaves: every note indexed; the list long and worked
  // through in the background (the index holds every other note, and a
  // search may read the listed ones itself); or not usable now.
  enum class State { Current, Behind, Unusable };
  State bring_up(db::Connection& conn);

  // For tests and benchmarks: waits until a background indexing under way
  // has ended.
  void wait_for_indexing();
  // For tests and benchmarks: whether a background indexing is under way,
  // its merging included.
  bool indexing_under_way();

 private:
  struct Indexing {
    std::atomic<bool> stop = false;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;  // under `mutex`
    std::thread thread;
  };
  void start_indexing(const std::string& path);
  void take_indexing();

  bool tables_ready_ = false;
  // Whether the table's own merging is known to be on, or in the hands of a
  // background indexing (text_index_merging.h).
  bool merging_checked_ = false;
  std::unique_ptr<Indexing> indexing_;
};

}  // namespace search
