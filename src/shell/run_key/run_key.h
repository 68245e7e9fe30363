// The per-run key that both shells hand to the page and ask back on every
// call: a fresh one at start, and the constant-time comparison that checks it.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// 64 lower-case hex digits from 32 random bytes.
std::string new_run_key();

// True when `given` equals `run_key`, compared in constant time.
bool same_key(std::string_view given, std::string_view run_key);

}  // namespace shell
