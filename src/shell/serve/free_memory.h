// Handing freed heap memory back to the system after a large call.
#pragma once

#include <cstddef>

namespace shell {

// Called once the buffers of a call that moved `bytes` (its body or its
// answer) are freed. From 1 MiB on it returns the heap's free pages to the
// system: the allocator would keep them for reuse, and a few large calls
// would leave the idle process holding their peak.
void release_free_memory_after(std::size_t bytes);

}  // namespace shell
