#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

// The goals a benchmark program checks. Each is a ratio of two figures measured side by side in
// the same run, printed beside its limit; the program exits with 1 when any ratio misses its
// limit, so a run that falls behind a goal fails instead of only printing a number.
class bench_goals {
 public:
  // Prints the goal and records whether measured / baseline stayed within limit.
  static void check(const char* name, double measured, double baseline, double limit) {
    const double ratio = baseline > 0 ? measured / baseline : 0.0;
    const bool met = baseline > 0 && measured >= 0 && ratio <= limit;
    std::printf("goal %-44s %10.4g / %-10.4g = %6.3f  (limit %.2f)  %s\n", name, measured, baseline,
                ratio, limit, met ? "met" : "MISSED");
    if (!met) missed() = true;
  }
  // A goal the run could not measure counts as missed.
  static void unmeasured(const char* name) {
    std::printf("goal %-44s could not be measured  MISSED\n", name);
    missed() = true;
  }
  static int exit_status() { return missed() ? 1 : 0; }

 private:
  static bool& missed() {
    static bool any = false;
    return any;
  }
};

// Keeps the quickest of a figure's runs in `quickest` (0 before the first): the run the rest of
// the machine disturbed least.
inline void keep_quickest(double& quickest, double now) {
  quickest = quickest == 0 ? now : std::min(quickest, now);
}

// BENCHMARK_MAIN with the goals' verdict as the exit status.
#define VL_BENCHMARK_MAIN_WITH_GOALS()                                \
  int main(int argc, char** argv) {                                   \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return bench_goals::exit_status();                                \
  }
