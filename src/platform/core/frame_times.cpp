/*
 * Records frame times in two places: a ring of the newest frames, which the Recent figures read,
 * and, if asked, a full list that Summarise sorts. Add feeds both. The Recent figures share one
 * walk back through the ring, so they cover the same frames.
 */
#include "platform/core/frame_times.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace dustrun {
namespace {
// Set during static initialisation, so SecondsSinceStart counts from then and not from its first
// call.
const auto gStart = std::chrono::steady_clock::now();
}

double SecondsSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - gStart).count();
}

FrameTimes::FrameTimes(bool keepAll) : keepAll_(keepAll) {
    if (keepAll_) all_.reserve(1 << 16);  // about 18 minutes at 60 fps before it grows
}

void FrameTimes::Add(double seconds) {
    auto s = static_cast<float>(std::max(seconds, 0.0));
    if (keepAll_) all_.push_back(s);
    recent_[static_cast<std::size_t>(next_)] = s;
    // next_ is the slot to overwrite, the oldest once the ring is full; stored_ stops at kRecent.
    next_ = (next_ + 1) % kRecent;
    stored_ = std::min(stored_ + 1, kRecent);
}

FrameTimeSummary FrameTimes::Summarise() const {
    FrameTimeSummary s;
    if (all_.empty()) return s;
    // Sorts a copy, so all_ stays in the order the frames ran.
    std::vector<float> sorted = all_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // Nearest rank: the smallest time that at least that share of the frames do not exceed.
    auto rank = [&](double share) {
        // With 5 frames the median has rank ceil(2.5) = 3, the third shortest, and p99 has rank
        // ceil(4.95) = 5, the longest.
        auto r = static_cast<std::size_t>(std::ceil(share * static_cast<double>(n)));
        return static_cast<double>(sorted[std::clamp<std::size_t>(r, 1, n) - 1]);
    };
    s.frames = static_cast<int>(n);
    s.median = rank(0.5);
    s.p99 = rank(0.99);
    s.max = sorted.back();
    // The first time above twice the median; with a 10 ms median, a 20 ms frame is no spike.
    const auto above = std::upper_bound(sorted.begin(), sorted.end(), 2.0 * s.median,
                                        [](double v, float t) { return v < t; });
    s.spikes = static_cast<int>(sorted.end() - above);
    return s;
}

// Visits the newest frames, newest first, until they add up to a second.
template <typename F>
void FrameTimes::ForRecent(F&& visit) const {
    double total = 0.0;
    // The frame that reaches the second is still visited: of 0.3 s frames, four count. Above 240
    // fps the ring runs out first.
    for (int i = 0; i < stored_ && total < 1.0; ++i) {
        // Adding kRecent keeps the index from going negative: with next_ 0, the newest frame is in
        // slot 239.
        float t = recent_[static_cast<std::size_t>((next_ - 1 - i + kRecent) % kRecent)];
        visit(t);
        total += t;
    }
}

double FrameTimes::RecentMean() const {
    double total = 0.0;
    int n = 0;
    ForRecent([&](float t) {
        total += t;
        ++n;
    });
    return n ? total / n : 0.0;
}

double FrameTimes::RecentFps() const {
    double mean = RecentMean();
    return mean > 0.0 ? 1.0 / mean : 0.0;
}

double FrameTimes::RecentWorst() const {
    double worst = 0.0;
    ForRecent([&](float t) { worst = std::max(worst, static_cast<double>(t)); });
    return worst;
}

std::string DescribeFrameTimes(const FrameTimeSummary& s) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "frames %d, median %.2f ms (%.1f fps), 99th percentile %.2f ms, max %.2f ms",
                  s.frames, s.median * 1e3, s.median > 0 ? 1.0 / s.median : 0.0, s.p99 * 1e3,
                  s.max * 1e3);
    return line;
}

}  // namespace dustrun
