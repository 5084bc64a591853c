/*
 * Collects goals, matches finished benchmark runs against them and prints the verdicts. Goals are
 * added first, since each run is compared only with those registered when it is reported.
 * ReportRuns files a run's counter under its benchmark name and goal, so repetitions gather in one
 * entry. PrintSummary then judges each entry by its median and leaves the stored values untouched.
 */
#include "bench_goals.h"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace dustrun::bench {

namespace {

// Goals live as long as the program; a deque keeps their addresses as more are added.
std::deque<Goal>& Goals() {
    // Built on the first call, so AddGoal works from another file's namespace-scope initialiser
    // whatever order those files are initialised in.
    static std::deque<Goal> goals;
    return goals;
}

// Three significant digits: 0.98765 becomes 0.988 and 1000 becomes 1e+03.
std::string Format(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

}  // namespace

bool AddGoal(Goal goal) {
    Goals().push_back(std::move(goal));
    return true;
}

void GoalReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Skips the library's aggregate rows (mean, median, deviation), which would otherwise be
        // mixed in with the repetitions' own values.
        if (run.run_type != Run::RT_Iteration) continue;
        ++runs_;
        const std::string name = run.benchmark_name();
        // A failed run still counts in runs_, but none of its counters reach a goal.
        if (run.error_occurred) {
            failed_.push_back(name + ": " + run.error_message);
            continue;
        }
        for (const Goal& goal : Goals()) {
            if (name.compare(0, goal.prefix.size(), goal.prefix) != 0) continue;
            auto counter = run.counters.find(goal.counter);
            if (counter == run.counters.end()) continue;
            // Goals are told apart by address, so a benchmark covered by two goals gets two
            // entries.
            auto it = std::find_if(measured_.begin(), measured_.end(), [&](const Measured& m) {
                return m.name == name && m.goal == &goal;
            });
            if (it == measured_.end()) it = measured_.insert(measured_.end(), {name, &goal, {}});
            it->values.push_back(counter->second.value);
        }
    }
}

int GoalReporter::PrintSummary(std::ostream& out) const {
    if (measured_.empty()) return 0;
    // Columns: name, value, goal, verdict, what.
    struct Line {
        std::string name, value, goal;
        bool met;
        const std::string* what;
    };
    std::vector<Line> lines;
    std::size_t nameWidth = 0, valueWidth = 0, goalWidth = 0;
    std::vector<std::string> misses;
    for (const Measured& m : measured_) {
        std::vector<double> v = m.values;
        // Sorting a copy puts the median in the middle: index 2 of five values, and the upper of
        // the middle two for an even count. An entry is never empty, as it receives a value as
        // soon as it is made.
        std::sort(v.begin(), v.end());
        const double median = v[v.size() / 2];
        const Goal& g = *m.goal;
        // The verdict uses the unrounded median: 999.6 prints as 1e+03 yet misses a goal of at
        // least 1000.
        Line line{m.name, g.counter + " " + Format(median),
                  (g.atMost ? "goal <= " : "goal >= ") + Format(g.limit),
                  g.atMost ? median <= g.limit : median >= g.limit, &g.what};
        if (v.size() > 1) line.value += " [" + Format(v.front()) + " - " + Format(v.back()) + "]";
        nameWidth = std::max(nameWidth, line.name.size());
        valueWidth = std::max(valueWidth, line.value.size());
        goalWidth = std::max(goalWidth, line.goal.size());
        if (!line.met) misses.push_back(m.name);
        lines.push_back(std::move(line));
    }
    // The subtraction is unsigned, so w must be at least the text's length; the maxima gathered
    // above guarantee that.
    auto pad = [](const std::string& s, std::size_t w) {
        return s + std::string(w - s.size(), ' ');
    };
    out << "\nGoals (the median of each benchmark's runs, their range in brackets):\n";
    for (const Line& l : lines)
        out << "  " << pad(l.name, nameWidth) << "  " << pad(l.value, valueWidth) << "  "
            << pad(l.goal, goalWidth) << "  " << (l.met ? "met   " : "MISSED") << "  " << *l.what
            << "\n";
    if (misses.empty()) {
        out << "All " << measured_.size() << " meet their goals.\n";
    } else {
        out << misses.size() << " of " << measured_.size() << " miss their goals:";
        for (const std::string& name : misses) out << " " << name;
        out << "\n";
    }
    return static_cast<int>(misses.size());
}

}  // namespace dustrun::bench
