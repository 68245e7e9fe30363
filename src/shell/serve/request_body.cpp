/*
 * Owns one heap block by hand: appending grows it, a move hands it over and leaves the source
 * empty, and destruction frees it.
 */
#include "shell/serve/request_body.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace shell {

RequestBody::RequestBody(RequestBody&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

RequestBody& RequestBody::operator=(RequestBody&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

RequestBody::~RequestBody() { std::free(data_); }

bool RequestBody::append(const char* bytes, std::size_t n, std::size_t length) {
  if (n == 0) return true;
  if (size_ + n > capacity_) {
    // With 40 of 40 bytes used and a length of 100, 10 more bytes make room for min(100, max(50,
    // 80)) = 80.
    const std::size_t room = std::min(length, std::max(size_ + n, 2 * capacity_));
    if (room < size_ + n) return false;
    char* grown = static_cast<char*>(std::realloc(data_, room));
    // A failed `realloc` leaves the old block valid, so `data_` must keep it.
    if (!grown) return false;
    data_ = grown;
    capacity_ = room;
  }
  std::memcpy(data_ + size_, bytes, n);
  size_ += n;
  return true;
}

}  // namespace shell
