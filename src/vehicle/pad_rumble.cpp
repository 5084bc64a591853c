/*
 * Turns what the car's physics does into rumble requests for the gamepad. Start looks up the body
 * and the wheels and sets the input's rumble switch from the save. From then on a contact asks for
 * a knock, while each physics step compares the vertical speed with the step before and then looks
 * at the ground under the wheels. One step can therefore ask twice, and both requests last two
 * fixed steps, so they reach past the step that has to renew them.
 */
#include "vehicle/pad_rumble.h"

#include <algorithm>
#include <cmath>

#include "platform/core/frame_clock.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "platform/render/road_piece.h"
#include "platform/render/terrain.h"
#include "platform/save/save_store.h"

namespace dustrun {

void PadRumble::Start() {
    body_ = object().Find<RigidBody>();
    std::vector<Wheel*> wheels;
    object().FindAllInChildren(wheels);
    wheels_.assign(wheels.begin(), wheels.end());
    const SaveStore& save = engine().save();
    // With no saved choice rumble is on; the stored value counts only when the key exists.
    engine().input().rumbleOn =
        !save.Exists(inputkey::kPadRumble) || save.LoadBool(inputkey::kPadRumble);
}

void PadRumble::OnContactBegin(const Contact& c) {
    // The part of the closing speed along the normal: a scrape along a wall is a light knock.
    const float impact = std::fabs(glm::dot(c.relativeVelocity, c.normal));
    if (impact < minImpact) return;
    // With the default fields a closing speed of 6 m/s gives 6 / 12 = 0.5, and from 12 m/s on the
    // strength stays at 1.
    engine().input().Rumble(std::min(impact / fullImpact, 1.0f), knockSeconds);
}

void PadRumble::PhysicsStep() {
    if (!body_) return;
    const float vy = body_->velocity().y;
    const float step = FrameClock::kFixedStep;
    // The first step has no earlier speed to compare with, so it only records one; otherwise a car
    // that starts while falling would buzz at once.
    if (started_) {
        const float jolt = std::fabs(vy - lastVerticalSpeed_) / step;
        if (jolt > minJolt)
            engine().input().Rumble(buzzStrength * std::min(jolt / fullJolt, 1.0f), 2.0f * step);
    }
    started_ = true;
    lastVerticalSpeed_ = vy;
    const float speed = body_->speed();
    if (speed > roughMinSpeed && OnLooseGround())
        engine().input().Rumble(roughStrength * std::min(speed / roughFullSpeed, 1.0f),
                                2.0f * step);
}

bool PadRumble::OnLooseGround() const {
    WheelHit hit;
    for (const Wheel* w : wheels_) {
        if (!w || !w->GetGroundHit(hit) || !hit.collider) continue;
        const SceneObject& ground = hit.collider->object();
        // A road piece is judged by its own flag alone, and Terrain is looked for only on an
        // object without one. The first wheel on loose ground settles the answer.
        if (const RoadPiece* road = ground.Find<RoadPiece>()) {
            if (road->loose) return true;
        } else if (ground.Find<Terrain>()) {
            return true;
        }
    }
    return false;
}

}  // namespace dustrun
