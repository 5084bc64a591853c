#include "ai/rayvision.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"
#include "tags/tags.h"

namespace dustrun {

namespace {

constexpr float kMph = 2.2369363f;  // mph per m/s

std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

bool rayvision::Cast(const Vec3& origin, const Vec3& direction, float length, RaycastHit& hit) {
    // The rays leave from inside the car's own body, so they pass through it.
    return Physics::RaycastPast(scene(), *car, origin, direction, length, hit);
}

bool rayvision::TruckInReach(const Vec3& eye, const Vec3& ahead) {
    // Only a truck hit first changes anything, and a ray can only hit what the broad phase puts
    // near it: with no truck in the box around every look-ahead ray, no ray need be cast.
    Vec3 lo = glm::min(eye, eye + ahead * raylength), hi = glm::max(eye, eye + ahead * raylength);
    for (const SceneObject* sensor : {left.get(), right.get()}) {
        const Vec3 from = sensor->transform().position();
        const Vec3 to = from + glm::normalize(sensor->transform().forward()) * kSensorRay;
        lo = glm::min(lo, glm::min(from, to));
        hi = glm::max(hi, glm::max(from, to));
    }
    const Vec3 pad(0.1f);  // m, past any rounding of the broad phase's ray walk
    return Physics::AnyTaggedSolidIn(scene(), lo - pad, hi + pad, {tag::kTruck, tag::kTruck1}, car);
}

void rayvision::PhysicsStep() {
    const GameTime& clock = engine().time();
    const float t = static_cast<float>(clock.Now());
    const float dt = clock.fixedDeltaTime;
    if (t <= waittime) {
        car->drag = 0.1f;
        return;
    }
    const Transform& me = transform();
    // Our cars stand with their origin on the ground, so the rays leave from the body's centre
    // of mass: from the origin they would graze the ground and pass under a truck's body.
    const Vec3 eye = car->worldCenterOfMass();
    if (!TruckInReach(eye, glm::normalize(me.forward()))) return;
    bool seen = Cast(eye, me.forward(), raylength, Vision);
    if (!seen)
        seen = Cast(left->transform().position(), left->transform().forward(), kSensorRay, Vision);
    if (!seen)
        seen =
            Cast(right->transform().position(), right->transform().forward(), kSensorRay, Vision);
    if (!seen) return;

    const float mph = car->speed() * kMph;
    const float u = mph > 0.0f ? std::clamp(5200.0f / mph, 30.0f, 70.0f) : 70.0f;
    SceneObject* what = Vision.collider ? Vision.object : nullptr;
    if (!what || !(what->HasTag(tag::kTruck) || what->HasTag(tag::kTruck1))) return;

    const Vec3 rightAxis = me.right();
    if (Vision.distance <= 4.0f) {
        waittime = t + 2.0f;
        car->SetVelocity(car->velocity() + rightAxis * (-6.0f * 80.0f * dt));
        return;
    }
    rdistance = Cast(eye, rightAxis, 50.0f, Visionr) ? Visionr.distance : 20.0f;
    ldistance = Cast(eye, -rightAxis, 50.0f, Visionl) ? Visionl.distance : 20.0f;

    car->drag = mph * 0.01f - 0.015f;
    waittime = t + u / 20.0f;
    DebugLog::Write(Number(Vision.distance));
    DebugLog::Write(Number(u));

    const float diff = ldistance - rdistance;
    auto kick = [&](float sideways, float yaw) {
        car->SetVelocity(car->velocity() + rightAxis * sideways);
        car->SetAngularVelocity(car->angularVelocity() + Vec3(0.0f, yaw, 0.0f));
    };
    if (diff <= -6.3f || diff >= 6.3f) {
        DebugLog::Write("invoked VARO-AI.default function");
        const float c = std::clamp(diff, -9.0f, 9.0f);
        DebugLog::Write(Number(c));
        kick(-c * u * dt, u * c / -39.0f * kMph * dt);
    } else if (diff < 0.0f) {
        DebugLog::Write("invoked VARO-AI.alpha function");
        kick(6.4f * u * dt, u * 6.5f / 39.0f * kMph * dt);
    } else if (diff > 0.0f) {
        DebugLog::Write("invoked VARO-AI.beeta function");
        kick(-6.4f * u * dt, u * -6.5f / 39.0f * kMph * dt);
    }
    car->AddForce(me.forward() * u * dt);
}

}  // namespace dustrun
