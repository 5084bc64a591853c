#include "ai/aimanager.h"

#include "ai/car_ai_control.h"
#include "ai/dragpointscript.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "tags/tags.h"
#include "vehicle/world_floor.h"

namespace dustrun {

namespace {
constexpr float kSamePositionSquared = 1e-10f;  // m²: checkpoints closer than this are one
constexpr std::size_t kExpectedCheckpoints = 64;
}  // namespace

float aimanager::Now() const { return static_cast<float>(scene().time().Now()); }

void aimanager::Init() {
    // The list grows inside trigger events; keep that from allocating on a normal track.
    checkpositions.reserve(kExpectedCheckpoints);
}

void aimanager::Start() {
    checkposition_ = transform().position();
    checkrotation_ = transform().rotation();
    dwelltime_ = Now() + kDwellSeconds;
    worldfloor_ = WorldFloor(scene());
}

void aimanager::StopRacing(RigidBody* body) {
    if (auto* driver = object().FindInParents<CarAIControl>()) driver->m_Driving = false;
    start = false;
    if (body) body->drag = kStoppedDrag;
}

void aimanager::startai() {
    start = true;
    dwelltime_ = Now() + kDwellSeconds;
}

bool aimanager::Listed(const Vec3& position) const {
    for (const SceneObject* c : checkpositions) {
        if (!c) continue;
        Vec3 d = c->transform().position() - position;
        if (glm::dot(d, d) < kSamePositionSquared) return true;
    }
    return false;
}

void aimanager::OnOverlapBegin(Collider& other) {
    SceneObject& o = other.object();
    if (o.HasTag(tag::kCheckpoint)) {
        // The respawn point follows every checkpoint, also one passed before; the list counts once.
        checkposition_ = o.transform().position();
        checkrotation_ = o.transform().rotation();
        if (!Listed(checkposition_)) checkpositions.push_back(&o);
    }
    if (o.HasTag(tag::kRaceCheck)) lappass = true;
}

void aimanager::OnOverlapStep(Collider& other) {
    SceneObject& o = other.object();
    if (!o.HasTag(tag::kStopDrag)) return;
    if (aicar->speed() > kZoneSpeed) {
        stopping_ = true;
        if (auto* zone = o.Find<dragpointscript>()) aicar->drag = zone->dragvalue;
    }
}

void aimanager::OnOverlapEnd(Collider& other) {
    if (!other.object().HasTag(tag::kStopDrag)) return;
    stopping_ = false;
    aicar->drag = kNormalDrag;
}

void aimanager::PhysicsStep() {
    float now = Now();
    if (aicar->transform().position().y < worldfloor_) {
        // Off the map, whether racing or not: back on the last checkpoint, standing, since the
        // fall's speed would otherwise carry into the respawn.
        aicar->Teleport(checkposition_, checkrotation_);
        aicar->SetVelocity(Vec3(0.0f));
        aicar->SetAngularVelocity(Vec3(0.0f));
        dwelltime_ = now + kDwellSeconds;
        return;
    }
    if (!start) return;
    float speed = aicar->speed();
    if (speed < kRespawnBelow && now > dwelltime_) {
        aicar->Teleport(checkposition_, checkrotation_);  // velocity is kept
        dwelltime_ = now + kDwellSeconds;
    }
    if (stopping_ && speed < kZoneSpeed && aicar->drag != kNormalDrag) {
        aicar->drag = kNormalDrag;
        DebugLog::Write("counter measure");
    }
}

}  // namespace dustrun
