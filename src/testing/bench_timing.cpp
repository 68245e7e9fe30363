/*
 * Measures calls with a steady clock and reduces the times to medians or quantiles. A failing call
 * ends the whole program, so no result is built from partial runs.
 */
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
  // The cap keeps a share of 1 in range: with 5 values the index 5 becomes 4.
  return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::pair<double, double> paired_medians(int runs, const std::function<bool()>& measured,
                                         const std::function<bool()>& baseline) {
  return paired_medians(
      runs, [] { return true; }, measured, baseline);
}

std::pair<double, double> paired_medians(int runs, const std::function<bool()>& prepare,
                                         const std::function<bool()>& measured, const std::function<bool()>& baseline) {
  const auto timed = [&](const std::function<bool()>& call, const char* what, std::vector<double>& times) {
    // Runs before the clock starts, so its time is not counted.
    if (!prepare()) {
      std::fputs("preparing a run failed\n", stderr);
      std::exit(1);
    }
    const auto start = BenchClock::now();
    if (!call()) {
      std::fprintf(stderr, "the %s failed\n", what);
      std::exit(1);
    }
    times.push_back(ms_since(start));
  };
  std::vector<double> a, b;
  for (int i = 0; i < runs; ++i) {
    timed(measured, "measured call", a);
    timed(baseline, "baseline", b);
  }
  return {median(std::move(a)), median(std::move(b))};
}

BenchSize read_bench_size(int argc, char** argv, BenchSize defaults) {
  BenchSize size = defaults;
  // Reads flags in pairs with their values. An unknown flag is skipped together with its value,
  // and a last flag without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--notes") {
      size.notes = std::stoul(argv[i + 1]);
    } else if (flag == "--runs") {
      // At least one run, because a median needs a value: "--runs 0" gives 1.
      size.runs = std::max(1, std::atoi(argv[i + 1]));
    }
  }
  return size;
}

}  // namespace testing_support
