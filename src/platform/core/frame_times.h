#pragma once
// Frame times of a run: what the frame-time overlay shows (the last second) and what --stats
// prints at exit (median, 99th percentile and worst of every frame).
#include <array>
#include <string>
#include <vector>

namespace dustrun {

struct FrameTimeSummary {
    int frames = 0;
    double median = 0.0;  // s
    double p99 = 0.0;     // s, 99% of frames took at most this
    double max = 0.0;     // s
    int spikes = 0;       // frames that took more than twice the median
};

class FrameTimes {
  public:
    // Keeping every frame's time costs 4 bytes a frame; the overlay alone needs only the last.
    explicit FrameTimes(bool keepAll = false);

    void Add(double seconds);
    // Over every frame added (needs keepAll); zeros when there is none.
    FrameTimeSummary Summarise() const;

    // Over the frames of about the last second: frames per second and mean and worst frame, s.
    double RecentFps() const;
    double RecentMean() const;
    double RecentWorst() const;

  private:
    static constexpr int kRecent = 240;  // frames: a second even at 240 fps
    template <typename F>
    void ForRecent(F&& visit) const;

    bool keepAll_;
    std::vector<float> all_;
    std::array<float, kRecent> recent_{};
    int next_ = 0, stored_ = 0;
};

// Seconds since the program started (its static initialisation, just after the loader).
double SecondsSinceStart();

// One line for the end of a run: "frames 300, median 12.31 ms (81.2 fps), 99th percentile
// 20.10 ms, max 45.02 ms".
std::string DescribeFrameTimes(const FrameTimeSummary& s);

}  // namespace dustrun
