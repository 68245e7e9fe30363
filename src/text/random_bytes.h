// Bytes from the kernel's cryptographic random source, for ids, salts and keys.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <vector>

#include "base/outcome.h"

namespace text {

// `count` random bytes, or the system's reason when the source fails.
ov::Outcome<std::vector<unsigned char>> random_bytes(std::size_t count);

}  // namespace text
