/*
 * Turns pointer movement about a wheel's centre into a steering angle, and winds the angle back to
 * zero when nothing holds the wheel. SteeringWheelDrags finds the wheel under a press, remembers
 * its centre and passes on positions relative to it. The wheel adds up the small turns between
 * successive positions, which is how it can count past half a turn. Update moves the angle only
 * while the wheel is not held.
 */
#include "platform/ui/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_layout.h"

namespace dustrun {
namespace {

bool Usable(Vec2 p) {
    return glm::dot(p, p) >= SteeringWheel::kDeadRadius * SteeringWheel::kDeadRadius;
}

// Signed turn from a to b in degrees; with +y down, clockwise on screen is positive.
float TurnBetween(Vec2 a, Vec2 b) {
    // From (10, 0) to (0, 10), right to below the centre, cross is 100 and dot 0, giving +90
    // degrees. Results stay within half a turn, so a larger jump between two positions reads as
    // the shorter way round.
    float cross = a.x * b.y - a.y * b.x;
    float dot = glm::dot(a, b);
    return glm::degrees(std::atan2(cross, dot));
}

}  // namespace

void SteeringWheel::SetAngle(float degrees) {
    held_ = true;
    // Ends a drag in progress: later Drag calls are ignored until the next BeginDrag.
    dragging_ = false;
    angle_ = Clamp(degrees, -maxAngle, maxAngle);
}

void SteeringWheel::Release() {
    held_ = false;
    dragging_ = false;
}

void SteeringWheel::BeginDrag(Vec2 fromCentre) {
    held_ = true;
    dragging_ = true;
    // The angle is left as it is, so grabbing the rim anywhere does not make the wheel jump.
    lastPointer_ = fromCentre;
}

void SteeringWheel::Drag(Vec2 fromCentre) {
    if (!dragging_ || !Usable(fromCentre)) return;
    // After a grab inside the dead radius there is no direction to measure from, so the first
    // usable position only becomes the reference.
    if (Usable(lastPointer_))
        angle_ = Clamp(angle_ + TurnBetween(lastPointer_, fromCentre), -maxAngle, maxAngle);
    lastPointer_ = fromCentre;
}

void SteeringWheel::Update() {
    if (held_) return;
    // Real time: the wheel still centres under a paused game.
    angle_ = MoveTowards(angle_, 0.0f, returnSpeed * scene().time().unscaledDeltaTime);
}

void SteeringWheel::OnStopRunning() {
    Release();
    angle_ = 0.0f;
}

SteeringWheel* SteeringWheelAt(const std::vector<UiElement>& layout, Vec2 point, Vec2* centre) {
    for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
        bool blocks = it->button || (it->image && it->image->blocksPointer);
        if (!blocks || !it->rect.Contains(point)) continue;
        auto* wheel = it->object->FindInParents<SteeringWheel>();
        // The topmost blocking element settles it: a panel over the wheel takes the press and the
        // search goes no deeper.
        if (!wheel || !wheel->running()) return nullptr;
        // The wheel's own rectangle, even when a child (its rim image) took the press.
        ScreenRect r = it->rect;
        for (const UiElement& e : layout)
            if (e.object == &wheel->object()) r = e.rect;
        if (centre) *centre = Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        return wheel;
    }
    return nullptr;
}

bool SteeringWheelDrags::Holding(PointerId id) const {
    return std::any_of(holds_.begin(), holds_.end(), [id](const Hold& h) { return h.id == id; });
}

bool SteeringWheelDrags::Down(const std::vector<UiElement>& layout, PointerId id, Vec2 point) {
    Up(id);  // a pointer that went down twice without lifting lifts first
    Vec2 centre(0.0f);
    SteeringWheel* wheel = SteeringWheelAt(layout, point, &centre);
    if (!wheel) return false;
    // A second finger on the same wheel takes it over.
    holds_.erase(std::remove_if(holds_.begin(), holds_.end(),
                                [&](const Hold& h) { return h.wheel == wheel; }),
                 holds_.end());
    // With the earlier finger's hold removed, its later Up finds nothing and cannot let go of the
    // wheel under this one.
    holds_.push_back({id, wheel, centre});
    wheel->BeginDrag(point - centre);
    return true;
}

void SteeringWheelDrags::Move(PointerId id, Vec2 point) {
    for (const Hold& h : holds_)
        if (h.id == id && h.wheel) h.wheel->Drag(point - h.centre);
}

void SteeringWheelDrags::Up(PointerId id) {
    for (std::size_t i = 0; i < holds_.size(); ++i)
        if (holds_[i].id == id) {
            // Copied out first, because the erase destroys the hold it comes from.
            Ref<SteeringWheel> wheel = holds_[i].wheel;
            holds_.erase(holds_.begin() + static_cast<long>(i));
            if (wheel) wheel->EndDrag();
            return;
        }
}

void SteeringWheelDrags::ReleaseAll() {
    while (!holds_.empty()) Up(holds_.back().id);
}

}  // namespace dustrun
