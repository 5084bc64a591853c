#pragma once
// Where the engine's share of the last frame went, for the window's per-frame log: measured
// only when asked (the clock reads are kept out of headless races that do not look).
#include <chrono>

namespace dustrun {

struct FrameWork {
    bool measure = false;
    int physicsSteps = 0;         // physics steps the frame ran
    double physicsSeconds = 0.0;  // s, those steps
    double scriptSeconds = 0.0;   // s, updates, routines and after-updates
    double loadSeconds = 0.0;     // s, a scene switch at the frame's end (building the next)
    double audioSeconds = 0.0;    // s, the sound engine's frame

    void Reset() {
        physicsSteps = 0;
        physicsSeconds = scriptSeconds = loadSeconds = audioSeconds = 0.0;
    }
};

// Adds the seconds between its making and its end to `into` when the frame is measured.
class WorkTimer {
  public:
    WorkTimer(const FrameWork& work, double& into) : into_(work.measure ? &into : nullptr) {
        if (into_) start_ = std::chrono::steady_clock::now();
    }
    ~WorkTimer() {
        if (into_)
            *into_ +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    WorkTimer(const WorkTimer&) = delete;
    WorkTimer& operator=(const WorkTimer&) = delete;

  private:
    double* into_;
    std::chrono::steady_clock::time_point start_{};
};

}  // namespace dustrun
