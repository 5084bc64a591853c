#pragma once
// Every frame of a run with where its time went, kept to tell what made a slow frame slow: the
// frame's parts (named once by the caller), the physics steps it ran, when it began on the
// program's and on the scene's clock, and whether it was loading. Kept only when asked (--stats).
#include <array>
#include <string>
#include <vector>

namespace dustrun {

struct FrameEntry {
    static constexpr int kMaxParts = 24;
    double at = 0.0;         // s since the program started, when the frame began
    double sceneTime = 0.0;  // s on the shown scene's game clock when the frame began
    float seconds = 0.0f;    // s, the whole frame
    int steps = 0;           // physics steps the frame ran
    int firstUses = 0;       // things the renderer made on first use in it
    bool loading = false;    // the frame switched scenes or built what a new scene first draws
    std::array<float, kMaxParts> parts{};  // s each
};

// A frame that took more than twice the run's median.
struct SlowFrame {
    int index = 0;  // 0 = the run's first frame
    FrameEntry entry;
    bool loading = false;
};

class FrameLog {
  public:
    explicit FrameLog(std::vector<std::string> partNames);
    int PartIndex(const std::string& name) const;  // -1 when there is none by that name
    const std::vector<std::string>& partNames() const { return names_; }

    void Push(const FrameEntry& frame) { frames_.push_back(frame); }

    const std::vector<FrameEntry>& frames() const { return frames_; }
    // The frames longer than `limit` s, in the order they ran. A frame is loading when it says
    // so or spent time in `loadPart` (-1: none).
    std::vector<SlowFrame> Slower(double limit, int loadPart) const;
    // "frame 2 at 0.41 s (scene 0.02 s, loading): 312.4 ms: terrain 281.0, swap 20.3, ..."
    // with the parts of at least `shown` s, longest first, and the steps it ran.
    std::string Describe(const SlowFrame& slow, double shown = 0.0005) const;

  private:
    std::vector<std::string> names_;
    std::vector<FrameEntry> frames_;
};

}  // namespace dustrun
