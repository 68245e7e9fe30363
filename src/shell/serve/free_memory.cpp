/*
 * Trims the heap with a pad of zero, leaving no extra slack at its top.
 */
#include "shell/serve/free_memory.h"

#include <malloc.h>

namespace shell {

void release_free_memory_after(std::size_t bytes) {
  constexpr std::size_t kLargeCall = 1024 * 1024;
  if (bytes >= kLargeCall) malloc_trim(0);
}

}  // namespace shell
