#pragma once
// Goals the benchmarks are held to. A goal names a counter of the benchmarks whose names start
// with a prefix and the limit the counter should meet; at the end of a run `dustrun_bench`
// prints every measured value against its goal and says which miss it. A benchmark, not a test:
// the machine's load moves the figures, so nothing fails on a miss.
#include <benchmark/benchmark.h>

#include <ostream>
#include <string>
#include <vector>

namespace dustrun::bench {

struct Goal {
    std::string prefix;   // of the benchmark names it covers, e.g. "BM_WheelStep/"
    std::string counter;  // the counter it reads, e.g. "ratio"
    double limit = 0;
    bool atMost = true;  // the counter must be at most the limit (else at least)
    std::string what;    // what the counter measures, for the summary
};

// Registers a goal; returns true, so that a benchmark file can register at namespace scope.
bool AddGoal(Goal goal);

// The console's report, which also keeps the counters that goals read and prints them last.
class GoalReporter : public benchmark::ConsoleReporter {
  public:
    explicit GoalReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    // One line per benchmark a goal covers: its value (the range over repetitions), the goal,
    // and whether it meets it; then the ones that miss. Returns how many miss.
    int PrintSummary(std::ostream& out) const;
    // Benchmarks run, and the names of those that reported an error.
    int runs() const { return runs_; }
    const std::vector<std::string>& failed() const { return failed_; }

  private:
    struct Measured {
        std::string name;
        const Goal* goal;
        std::vector<double> values;
    };
    std::vector<Measured> measured_;
    int runs_ = 0;
    std::vector<std::string> failed_;
};

}  // namespace dustrun::bench
