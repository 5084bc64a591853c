#include "bench_work.h"

#include <cstdlib>
#include <cstring>

namespace dustrun::bench {

bool SmokeRun() {
    // Read once: benchmarks register their counts before main runs.
    static const bool smoke = [] {
        const char* v = std::getenv("DUSTRUN_BENCH_SMOKE");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return smoke;
}

}  // namespace dustrun::bench
