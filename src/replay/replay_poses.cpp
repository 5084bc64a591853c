/*
 * Turns a game time into a pose between two recorded samples. Both lookups binary-search sorted
 * step indices for the pair around the time, then blend the two; they differ in the list they read
 * and in what a sample holds.
 */
#include "replay/replay_poses.h"

#include <algorithm>

namespace dustrun {
namespace {

// The sample at or before `time` and the share of the way to the next, from a sorted list of
// step indices read through `stepOf`.
template <class StepOf>
std::pair<std::size_t, float> Bracket(std::size_t count, StepOf stepOf, double time) {
    if (count == 0) return {0, 0.0f};
    std::size_t lo = 0, hi = count;  // first sample later than time
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (ReplayStepTime(stepOf(mid)) <= time)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0) return {0, 0.0f};
    if (lo == count) return {count - 1, 0.0f};
    // The search leaves a <= time < b, so the divisor is positive. Samples after steps 24 and 49
    // lie at 0.5 s and 1.0 s; time 0.6 gives the first of them and a share of 0.2.
    const double a = ReplayStepTime(stepOf(lo - 1)), b = ReplayStepTime(stepOf(lo));
    return {lo - 1, static_cast<float>((time - a) / (b - a))};
}

CarPose Mix(const CarPose& a, const CarPose& b, float t) {
    CarPose p;
    p.position = a.position + (b.position - a.position) * t;
    p.velocity = a.velocity + (b.velocity - a.velocity) * t;
    p.rotation = glm::slerp(a.rotation, b.rotation, t);
    return p;
}

}  // namespace

CarPose KeyframePoseAt(const ReplayRun& run, int car, double time) {
    const std::size_t n = run.keyframes();
    if (n == 0 || car < 0 || car >= run.header.cars) return CarPose{};
    auto [i, t] = Bracket(
        n, [&](std::size_t k) { return run.keyframeSteps[k]; }, time);
    // A share of 0 covers an exact hit and both ends, and returns before sample i + 1 is read,
    // which does not exist after the last one.
    if (t <= 0.0f || i + 1 >= n) return run.pose(i, car);
    return Mix(run.pose(i, car), run.pose(i + 1, car), t);
}

CarPose TrackPoseAt(const ReplayRun& run, double time) {
    const std::size_t n = run.track.size();
    if (n == 0) return CarPose{};
    auto [i, t] = Bracket(
        n, [&](std::size_t k) { return run.track[k].step; }, time);
    auto at = [&](std::size_t k) {
        CarPose p;
        p.position = run.track[k].position;
        p.rotation = run.track[k].rotation;
        return p;
    };
    if (t <= 0.0f || i + 1 >= n) return at(i);
    return Mix(at(i), at(i + 1), t);
}

}  // namespace dustrun
