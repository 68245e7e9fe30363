#include "testing/bench_timing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testing_support {

double ms_since(BenchClock::time_point start) {
  return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

double quantile(std::vector<double> values, double share) {
  std::ranges::sort(values);
  return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::pair<double, double> paired_medians(int runs, const std::function<bool()>& measured,
                                         const std::function<bool()>& baseline) {
  std::vector<double> a, b;
  for (int i = 0; i < runs; ++i) {
    auto start = BenchClock::now();
    if (!measured()) {
      std::fputs("the measured call failed\n", stderr);
      std::exit(1);
    }
    a.push_back(ms_since(start));
    start = BenchClock::now();
    if (!baseline()) {
      std::fputs("the baseline failed\n", stderr);
      std::exit(1);
    }
    b.push_back(ms_since(start));
  }
  return {median(std::move(a)), median(std::move(b))};
}

BenchSize read_bench_size(int argc, char** argv, BenchSize defaults) {
  BenchSize size = defaults;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--notes") {
      size.notes = std::stoul(argv[i + 1]);
    } else if (flag == "--runs") {
      size.runs = std::max(1, std::atoi(argv[i + 1]));
    }
  }
  return size;
}

}  // namespace testing_support
