/*
 * Reads a process's memory figures from Linux's /proc and can reset its peak, so a test can reset,
 * run some work and then read the peak since the reset.
 */
#include "testing/process_memory.h"

#include <charconv>
#include <fstream>
#include <string>
#include <string_view>

namespace testing_support {
namespace {

// The kB figure of a "Name:   1234 kB" line, in bytes.
std::size_t kilobytes_of(std::string_view line) {
  // For `VmRSS:   1234 kB` this parses 1234 and gives 1234 * 1024 = 1263616; a line without digits
  // gives 0.
  const auto digits = line.find_first_of("0123456789");
  std::size_t value = 0;
  if (digits != std::string_view::npos) std::from_chars(line.data() + digits, line.data() + line.size(), value);
  return value * 1024;
}

}  // namespace

ProcessMemory process_memory(pid_t pid) {
  ProcessMemory memory;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) memory.resident = kilobytes_of(line);
    if (line.starts_with("VmHWM:")) memory.peak_resident = kilobytes_of(line);
    if (line.starts_with("VmSize:")) memory.address_space = kilobytes_of(line);
  }
  return memory;
}

bool reset_peak_resident(pid_t pid) {
  std::ofstream clear("/proc/" + std::to_string(pid) + "/clear_refs");
  clear << "5";
  // Hands the buffered byte to the kernel now, so that a refused write shows in the result.
  clear.flush();
  return static_cast<bool>(clear);
}

}  // namespace testing_support
