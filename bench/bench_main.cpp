#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

#include "bench_goals.h"
#include "bench_work.h"
#include "game/register_types.h"

int main(int argc, char** argv) {
    dustrun::RegisterAllTypes();
    // The goals' summary follows the console's table; other formats are left as they are. The
    // table looks as the library's own would: coloured on a terminal, counters tabular on request.
    bool console = true, color = isatty(fileno(stdout)) != 0, tabular = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--benchmark_format=", 19) == 0)
            console = std::strcmp(a + 19, "console") == 0;
        if (std::strncmp(a, "--benchmark_color=", 18) == 0)
            color = std::strcmp(a + 18, "true") == 0 ||
                    (std::strcmp(a + 18, "auto") == 0 && isatty(fileno(stdout)) != 0);
        if (std::strncmp(a, "--benchmark_counters_tabular=", 29) == 0)
            tabular = std::strcmp(a + 29, "true") == 0;
    }
    // A smoke run asks for one iteration of each benchmark (a later --benchmark_min_time wins);
    // it fails when a benchmark reports an error or none ran.
    const bool smoke = dustrun::bench::SmokeRun();
    std::vector<char*> args(argv, argv + argc);
    char oneIteration[] = "--benchmark_min_time=0.000001";
    if (smoke) args.insert(args.begin() + 1, oneIteration);
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (console) {
        int options = benchmark::ConsoleReporter::OO_None;
        if (color) options |= benchmark::ConsoleReporter::OO_Color;
        if (tabular) options |= benchmark::ConsoleReporter::OO_Tabular;
        dustrun::bench::GoalReporter reporter(
            static_cast<benchmark::ConsoleReporter::OutputOptions>(options));
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::cout.flush();
        reporter.PrintSummary(std::cout);
        if (smoke && (reporter.runs() == 0 || !reporter.failed().empty())) {
            std::cerr << "smoke run: " << reporter.runs() << " benchmarks ran, "
                      << reporter.failed().size() << " failed\n";
            for (const std::string& f : reporter.failed()) std::cerr << "  " << f << "\n";
            benchmark::Shutdown();
            return 1;
        }
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
