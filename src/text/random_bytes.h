// Bytes from the kernel's cryptographic random source, for ids, salts and keys.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <vector>

namespace text {

// `count` random bytes, or the system's reason when the source fails.
std::expected<std::vector<unsigned char>, std::string> random_bytes(std::size_t count);

}  // namespace text
