#include <benchmark/benchmark.h>

#include "game/register_types.h"

int main(int argc, char** argv) {
    dustrun::RegisterAllTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
