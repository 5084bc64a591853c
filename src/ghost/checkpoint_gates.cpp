/*
 * Detects when a moving point passes through box-shaped gates, and when. FromObjects turns box
 * colliders into gates once; Sample then tests the step from the previous point to the new one, so
 * a fast mover can't slip between samples. Restart forgets the previous point and gate before a
 * new run.
 */
#include "ghost/checkpoint_gates.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace dustrun {

CheckpointGates CheckpointGates::FromObjects(const std::vector<SceneObject*>& objects,
                                             int& missing) {
    std::vector<Gate> gates;
    missing = 0;
    for (SceneObject* o : objects) {
        const BoxCollider* box = o ? o->Find<BoxCollider>() : nullptr;
        if (!box) {
            // Skipped objects leave no slot, so later gates move down an index; the caller learns
            // how many from `missing`.
            ++missing;
            continue;
        }
        const Transform& t = o->transform();
        // Mirrored objects have negative scale; the absolute value keeps the half sizes positive.
        const Vec3 scale = glm::abs(t.lossyScale());
        Gate g;
        g.rotation = t.rotation();
        g.centre = t.position() + g.rotation * (box->center * scale);
        g.half = box->size * scale * 0.5f;
        gates.push_back(g);
    }
    return CheckpointGates(std::move(gates));
}

void CheckpointGates::Restart() {
    havePrevious_ = false;
    lastGate_ = -1;
}

bool CheckpointGates::Sample(float time, const Vec3& point, std::vector<GatePass>& passes) {
    const bool had = havePrevious_;
    const Vec3 from = previous_;
    const float fromTime = previousTime_;
    havePrevious_ = true;
    previous_ = point;
    previousTime_ = time;
    // The new point is already stored, so after a first sample or a jump the next step starts from
    // here.
    if (!had || time <= fromTime || glm::distance(from, point) > kJump) return false;
    for (int i = 0; i < size(); ++i) {
        // Rocking back and forth in one gate's plane counts once, until another gate is passed.
        if (i == lastGate_) continue;
        const Gate& g = gates_[static_cast<std::size_t>(i)];
        const Quat inverse = glm::inverse(g.rotation);
        const Vec3 a = inverse * (from - g.centre), b = inverse * (point - g.centre);
        // Either way across the plane: the course says which gates count, not their facing.
        if ((a.z < 0.0f) == (b.z < 0.0f)) continue;
        // The signs differ here, so the divisor isn't zero. From z = -1 to 3, u = 0.25, and a step
        // from 10.0 to 10.2 s passes at 10.05.
        const float u = a.z / (a.z - b.z);
        const Vec3 at = a + (b - a) * u;
        if (std::fabs(at.x) > g.half.x || std::fabs(at.y) > g.half.y + kHeightMargin) continue;
        lastGate_ = i;
        passes.push_back({i, fromTime + (time - fromTime) * u});
        return true;
    }
    return false;
}

}  // namespace dustrun
