// The body of a request as it arrives. Its room grows with the bytes that
// came, doubling up to the length the head announced and never past it, so
// it holds at most twice what arrived whatever was announced. It grows by
// `realloc`: a large block is moved by remapping its pages, not copied, so a
// body of hundreds of megabytes is never held twice while it grows (a string
// made larger copies itself whole into new room, and the body before the last
// doubling is close to the whole).
#pragma once

#include <cstddef>
#include <string_view>

namespace shell {

class RequestBody {
 public:
  RequestBody() = default;
  RequestBody(RequestBody&& other) noexcept;
  RequestBody& operator=(RequestBody&& other) noexcept;
  RequestBody(const RequestBody&) = delete;
  RequestBody& operator=(const RequestBody&) = delete;
  ~RequestBody();

  // Appends `n` bytes to a body that will hold `length` bytes in all; false
  // when no room could be had.
  bool append(const char* bytes, std::size_t n, std::size_t length);

  std::string_view view() const { return {data_, size_}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace shell
