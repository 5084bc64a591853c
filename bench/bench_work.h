#pragma once
// How much work a benchmark does. A smoke run (DUSTRUN_BENCH_SMOKE=1, as the test suite starts
// it) runs every benchmark once with the least work that still goes through all of its code, so
// a benchmark that crashes or fails is seen without anyone measuring; its figures mean nothing.
namespace dustrun::bench {

bool SmokeRun();

// `full` in a measuring run, `smoke` in a smoke run: iteration and repetition counts, warm-up
// frames, steps of a long run.
inline int Work(int full, int smoke = 1) { return SmokeRun() ? smoke : full; }
inline double Seconds(double full) { return SmokeRun() ? 1e-6 : full; }

}  // namespace dustrun::bench
