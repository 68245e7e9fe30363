// Timing for the benchmarks: elapsed time, medians and quantiles, a measured
// call timed in alternation with its baseline, so both see the same machine
// state, and the vault size asked for on the command line.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace testing_support {

using BenchClock = std::chrono::steady_clock;

// Milliseconds since `start`.
double ms_since(BenchClock::time_point start);

// The value that `share` of the values are at most, by nearest rank (0.9:
// the 90th percentile). The values must not be empty.
double quantile(std::vector<double> values, double share);

// The middle value; for an even count, the mean of the two middle ones.
double median(std::vector<double> values);

// Runs `measured` and `baseline` alternately, `runs` times each, and answers
// their median times in milliseconds; ends the program when either fails.
std::pair<double, double> paired_medians(int runs, const std::function<bool()>& measured,
                                         const std::function<bool()>& baseline);
// The same, with `prepare` run untimed before each run of either call: for
// calls that use up what they work on (a delete needs its rows back).
std::pair<double, double> paired_medians(int runs, const std::function<bool()>& prepare,
                                         const std::function<bool()>& measured, const std::function<bool()>& baseline);

// The vault size and run count a benchmark is asked for on its command line
// (`--notes N`, `--runs N`), else the given defaults.
struct BenchSize {
  std::size_t notes;
  int runs;
};
BenchSize read_bench_size(int argc, char** argv, BenchSize defaults = {10000, 5});

}  // namespace testing_support
