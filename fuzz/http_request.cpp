// The loopback shell's request-head reader on any bytes: the head length it
// finds lies inside the bytes and ends with the blank line; a head it reads
// has a method and a target; the framing is a length within the limit or one
// of the refusing statuses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/serve/http_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto length = shell::head_length(bytes);
  if (!length) return 0;
  if (*length > bytes.size() || *length < 2) __builtin_trap();
  std::string_view head = bytes.substr(0, *length);
  if (!head.ends_with("\n")) __builtin_trap();
  // Finding the end resumed from any earlier point gives the same length.
  if (shell::head_length(bytes, *length / 2) != length) __builtin_trap();
  auto request = shell::parse_request_head(head);
  if (!request) return 0;
  if (request->method.empty() || request->target.empty()) __builtin_trap();
  constexpr std::size_t kLimit = 1 << 20;
  auto framing = shell::request_framing(*request, kLimit);
  if (framing) {
    if (framing->content_length > kLimit) __builtin_trap();
  } else if (framing.error() != 400 && framing.error() != 413 && framing.error() != 501) {
    __builtin_trap();
  }
  return 0;
}
