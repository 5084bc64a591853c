#pragma once
// A ribbon laid on the ground behind a moving object, such as a skid mark: while emitting it
// adds a point each time its object has moved minVertexDistance, across the object's right
// axis, and the newest point follows the object. The points stay where they were laid when the
// object stops or the trail stops emitting. The points live in a ring sized once: when it is
// full the oldest point goes.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class TypeRegistry;

struct TrailPoint {
    Vec3 position{0.0f};          // world, m
    Vec3 side{1.0f, 0.0f, 0.0f};  // world unit vector across the ribbon
};

class TrailRenderer : public Component {
  public:
    // ---- designer ----
    float width = 0.25f;              // m across
    Vec3 color{0.04f, 0.04f, 0.04f};  // RGB 0..1
    float alpha = 0.75f;              // 0..1 at full strength
    float minVertexDistance = 0.25f;  // m moved before a new point is laid
    int maxPoints = 512;              // 2..8192
    bool emitting = true;             // lays points while the object moves

    int pointCount() const { return count_; }
    // The i-th point from the oldest (0) to the newest (pointCount() - 1).
    const TrailPoint& point(int i) const;
    // Bumped whenever the points change, so a renderer knows when to rebuild.
    std::uint64_t version() const { return version_; }
    // Lays or moves the head at the object's pose (AfterUpdate calls it).
    void Sample();

    void AfterUpdate() override;
    void OnStartRunning() override;
    void OnStopRunning() override;

  private:
    void Push(const TrailPoint& p);
    std::vector<TrailPoint> ring_;
    int first_ = 0;
    int count_ = 0;
    std::uint64_t version_ = 0;
};

void RegisterTrailTypes(TypeRegistry& registry);

}  // namespace dustrun
