/*
 * A truck contact only stores an end time; PhysicsStep applies the drag until then and skips the
 * height and stall checks meanwhile. Afterwards it arms stall detection and calls
 * getnearestwaypoint, which also pushes checkin forward.
 */
#include "ai/carsmanager.h"

#include <glm/geometric.hpp>

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"
#include "tags/tags.h"

namespace dustrun {

namespace {
constexpr float kMph = 2.2369363f;  // mph per m/s
}

void carsmanager::OnContactBegin(const Contact& collision) {
    if (collision.object && collision.object->HasTag(tag::kTruck))
        damptime = static_cast<float>(engine().time().Now()) + 0.2f;
}

void carsmanager::PhysicsStep() {
    const float t = static_cast<float>(engine().time().Now());
    const float s = aicar->speed() * kMph;
    if (t < damptime) {
        aicar->drag = 100.0f;
        tok = true;
        return;
    }
    // Releases the hold once, so drag set elsewhere is not overwritten on every later step.
    if (tok) {
        tok = false;
        aicar->drag = 0.1f;
    }
    if (s > 20.0f) startchecking = true;
    // Arms a car that never passes 20 mph: after a put-back at 30 s checkin is 40, so this holds
    // from 42 s on.
    if (t > checkin + 2.0f) startchecking = true;
    if (transform().position().y < minheight) getnearestwaypoint();
    if (s < 2.0f && startchecking) {
        if (!reset) {
            resetin = t;
            reset = true;
        }
        if (t > resetin + 2.0f) {
            getnearestwaypoint();
            startchecking = false;
        }
    }
}

void carsmanager::getnearestwaypoint() {
    const Vec3 at = transform().position();
    for (std::size_t k = 0; k < waypoints.size(); ++k) {
        const float d = glm::distance(at, waypoints[k]->transform().position());
        if (d < mindistance) {
            mindistance = d;
            nearestwaypoint = static_cast<int>(k);
        }
    }
    // With no waypoints the index 0 fails this test and the car stays where it is.
    if (nearestwaypoint < static_cast<int>(waypoints.size())) {
        const Transform& w = waypoints[nearestwaypoint]->transform();
        aicar->Teleport(w.position(), w.rotation());
        aicar->AddForce(transform().forward() * 200.0f * engine().time().fixedDeltaTime);
        aicar->SetVelocity(Vec3(0.0f));
    }
    // Without this, the next search would ignore waypoints farther than this one's best.
    mindistance = 99999.0f;
    checkin = static_cast<float>(engine().time().Now()) + 10.0f;
}

}  // namespace dustrun
