// Room for a text that runs to hundreds of megabytes (an answer holding the
// whole vault), taken so that writing it is not paid for a page at a time.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace ov {

// Reserves room for `bytes` in `text`. Room reserved and never written costs
// nothing, and all of it goes back to the system when the text is freed. The
// room keeps pages of the usual size: asked for huge pages, a kernel that has
// no free 2 MiB runs at hand (as after texts of small pages were just let go)
// stalls each first write to gather one, which cost more than it saved.
void reserve_large_text(std::string& text, std::size_t bytes);

// Takes in the pages of a text's reserved room a little ahead of the one
// writing it, on a thread of its own. The kernel clears every fresh page
// before handing it over, which on a virtual machine can cost as much as
// writing the text: done here, it overlaps the writer's own work instead of
// stalling it. The contents are never touched, only the pages taken in, and
// never more than `kAhead` bytes past what the writer has reached, so the
// text keeps only about the memory it uses. Where the kernel cannot take
// pages in ahead, this does nothing and the writer takes them as before.
//
// The text must keep its room while this runs: a writer that may outgrow the
// room calls `stop()` before it writes past it.
class RoomAhead {
 public:
  static constexpr std::size_t kAhead = std::size_t{16} << 20;

  explicit RoomAhead(const std::string& text);
  RoomAhead(const RoomAhead&) = delete;
  RoomAhead& operator=(const RoomAhead&) = delete;
  ~RoomAhead() { stop(); }

  // How far the writer has come, in bytes from the start of the text.
  void reached(std::size_t size) { reached_.store(size, std::memory_order_relaxed); }
  // Ends the taking in; waits for the thread. Called again, does nothing.
  void stop();

 private:
  void take_in();

  char* room_begin_;
  std::size_t room_size_;
  std::atomic<std::size_t> reached_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace ov
