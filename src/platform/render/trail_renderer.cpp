/*
 * Keeps a trail as a ring of points whose newest entry, the head, moves with the object.
 * AfterUpdate calls Sample, which either drags the head along or lays a new one through Push, and
 * raises the version when the points change.
 */
#include "platform/render/trail_renderer.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/render/render_world.h"

namespace dustrun {

const TrailPoint& TrailRenderer::point(int i) const {
    return ring_[static_cast<std::size_t>((first_ + i) % static_cast<int>(ring_.size()))];
}

void TrailRenderer::Push(const TrailPoint& p) {
    // Sized on the first push, so later changes to maxPoints do not resize the ring.
    if (ring_.empty()) ring_.resize(static_cast<std::size_t>(std::clamp(maxPoints, 2, 8192)));
    int size = static_cast<int>(ring_.size());
    if (count_ < size) {
        ring_[static_cast<std::size_t>((first_ + count_) % size)] = p;
        ++count_;
    } else {
        // When full, the new point takes the oldest slot and first_ moves on: in a ring of 4 with
        // first_ 0, slot 0 is rewritten and slot 1 becomes the oldest.
        ring_[static_cast<std::size_t>(first_)] = p;
        first_ = (first_ + 1) % size;
    }
}

void TrailRenderer::Sample() {
    if (!emitting) return;
    const Transform& t = transform();
    Vec3 side = t.right();
    side.y = 0.0f;
    // A right axis that points straight up or down leaves nothing once flattened, so world x
    // stands in rather than normalizing a zero vector.
    side = glm::dot(side, side) > 1e-8f ? glm::normalize(side) : Vec3(1, 0, 0);
    TrailPoint head{t.position(), side};
    if (count_ < 2) {
        Push(head);
        ++version_;
        return;
    }
    // The newest point follows the object until it is far enough from the one before it.
    TrailPoint& last =
        ring_[static_cast<std::size_t>((first_ + count_ - 1) % static_cast<int>(ring_.size()))];
    const TrailPoint& before = point(count_ - 2);
    if (last.position == head.position) return;
    // Measures the segment already laid, not the new pose: at 0.1 m a frame and a minimum of 0.25,
    // the head is dragged to 0.3 and the next point starts at 0.4.
    if (glm::distance(before.position, last.position) >= minVertexDistance)
        Push(head);
    else
        last = head;
    ++version_;
}

void TrailRenderer::AfterUpdate() { Sample(); }
void TrailRenderer::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void TrailRenderer::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

void RegisterTrailTypes(TypeRegistry& r) {
    r.AddComponentType<TrailRenderer>("TrailRenderer")
        .FIELDS_OF(TrailRenderer, width, color, alpha, minVertexDistance, maxPoints, emitting)
        .VALUE_OF(TrailRenderer, pointCount);
}

}  // namespace dustrun
