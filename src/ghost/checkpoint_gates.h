#pragma once
// The gates of a course for timing splits: each checkpoint's trigger box seen as the plane across
// its middle. The player's car and its ghost are timed the same way, by their reference point
// crossing that plane inside the box, so two identical runs split identically whatever the
// car's shape.
#include <vector>

#include "platform/core/math.h"

namespace dustrun {

class SceneObject;

struct Gate {
    Vec3 centre{0.0f};          // world, m: the box's centre
    Quat rotation{1, 0, 0, 0};  // world: the box's axes
    Vec3 half{0.0f};            // m: half the box's extents along its axes
};

struct GatePass {
    int gate = 0;       // index in the course's gate list
    float time = 0.0f;  // s since "Go!"
};

class CheckpointGates {
  public:
    // A point further than this from the last in one sample has been put back on the course.
    static constexpr float kJump = 15.0f;  // m
    // How far above and below its box a car's reference point may cross a gate.
    static constexpr float kHeightMargin = 2.0f;  // m

    CheckpointGates() = default;
    explicit CheckpointGates(std::vector<Gate> gates) : gates_(std::move(gates)) {}
    // Each object's first BoxCollider, scaled by the object; objects without one are skipped
    // (and counted in `missing`).
    static CheckpointGates FromObjects(const std::vector<SceneObject*>& objects, int& missing);

    int size() const { return static_cast<int>(gates_.size()); }
    const std::vector<Gate>& gates() const { return gates_; }

    // Clears what the timer has seen; the next sample starts the path.
    void Restart();
    // The car's reference point at `time` s after "Go!". A crossing of a gate other than the last
    // one passed appends to `passes` (the time found between the two samples) and returns true.
    bool Sample(float time, const Vec3& point, std::vector<GatePass>& passes);

  private:
    std::vector<Gate> gates_;
    bool havePrevious_ = false;
    float previousTime_ = 0.0f;
    Vec3 previous_{0.0f};
    int lastGate_ = -1;
};

}  // namespace dustrun
