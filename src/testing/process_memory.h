// Test helper: what another process holds in memory, from /proc/<pid>/status.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace testing_support {

struct ProcessMemory {
  std::size_t resident = 0;       // VmRSS, in bytes
  std::size_t peak_resident = 0;  // VmHWM: the most it was resident at once
  std::size_t address_space = 0;  // VmSize
};

// All zero when the process is gone.
ProcessMemory process_memory(pid_t pid);

// Starts the process's peak (VmHWM) over from what it holds now, so that a
// later peak is that of what it did since; false when the system refused.
bool reset_peak_resident(pid_t pid);

inline double in_mib(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace testing_support
