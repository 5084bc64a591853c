/*
 * Watches the car at each physics step and lists what went wrong: spells off the road, jumps to
 * another place and knocks against things. Start must come first: it finds the route's bends,
 * reserves the list and notes the reset count. PhysicsStep and OnContactBegin then file events
 * through Add, which ties them to a place on the route and a bend. At most one off-road event is
 * open at a time, held by its index in spell_, until EndSpell closes it.
 */
#include "app/drive_log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ai/waypoint_circuit.h"
#include "app/autopilot.h"
#include "app/keyboard_driver.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel.h"
#include "tags/tags.h"
#include "vehicle/car_controller.h"
#include "vehicle/helpscript.h"

namespace dustrun {
namespace {

constexpr float kBrakingRadius = 90.0f;  // m, as the chevron boards are put up
constexpr float kBrakingTurn = 30.0f;    // degrees
constexpr float kSample = 2.0f;          // m
constexpr float kPutBackJump = 8.0f;     // m in one step: the car was put somewhere else

float Heading(WaypointCircuit& route, float d) {
    const Vec3 dir = route.GetRoutePoint(d).direction;
    return glm::degrees(std::atan2(dir.x, dir.z));
}

// Shortest signed turn from a to b. Adding 540 keeps the sum positive for headings from -180 to
// 180, so fmod gives no negative rest: 170 to -170 makes 200, less 180, a turn of +20.
float TurnBetween(float a, float b) {
    float t = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return t;
}

}  // namespace

std::vector<CourseBend> FindBends(WaypointCircuit& route) {
    // The result is dropped; the call is made for its effect on the route before the length is
    // read.
    route.GetRoutePosition(0.0f);
    const float length = route.Length();
    const int n = static_cast<int>(length / kSample);
    std::vector<float> rate(static_cast<std::size_t>(n));  // degrees per m, + right
    for (int k = 0; k < n; ++k) {
        const float d = static_cast<float>(k) * kSample;
        rate[static_cast<std::size_t>(k)] =
            TurnBetween(Heading(route, d - 2.0f), Heading(route, d + 2.0f)) / 4.0f;
    }
    // A 90 m radius turns 1/90 rad per metre, about 0.64 degrees; a sharper rate counts as tight.
    const float limit = glm::degrees(1.0f / kBrakingRadius);
    auto tight = [&](int k) { return std::fabs(rate[static_cast<std::size_t>(k % n)]) > limit; };
    // Starting from a sample that is not tight keeps a bend across the route's start in one piece.
    // If there is none, as on a small circle, no bends are returned.
    int first = -1;
    for (int k = 0; k < n && first < 0; ++k)
        if (!tight(k)) first = k;
    std::vector<CourseBend> out;
    if (first < 0) return out;
    for (int k = 0; k < n;) {
        const int i = (first + k) % n;
        if (!tight(i)) {
            ++k;
            continue;
        }
        const bool right = rate[static_cast<std::size_t>(i)] > 0.0f;
        const int start = k;
        float turn = 0.0f;
        // A change of side ends the bend, so an S makes two. 15 samples at 1.2 degrees per metre
        // turn 36 degrees and are kept; 10 turn 24 and are dropped.
        while (k < n && tight(first + k) &&
               (rate[static_cast<std::size_t>((first + k) % n)] > 0.0f) == right) {
            turn += rate[static_cast<std::size_t>((first + k) % n)] * kSample;
            ++k;
        }
        if (std::fabs(turn) < kBrakingTurn) continue;
        CourseBend b;
        b.from = std::fmod(static_cast<float>(first + start) * kSample, length);
        b.to = std::fmod(static_cast<float>(first + k) * kSample, length);
        // Keeps the end above the start: on a 400 m route, 390 to 10 becomes 390 to 410.
        if (b.to <= b.from) b.to += length;
        b.turn = turn;
        out.push_back(b);
    }
    return out;
}

int DriveLog::Count(DriveEventKind kind) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](const DriveEvent& e) { return e.kind == kind; }));
}

void DriveLog::Start() {
    if (route) bends_ = FindBends(*route);
    // Add refuses events beyond this capacity, so the list does not grow during the run.
    events_.reserve(512);
    help_ = object().FindInChildren<helpscript>(true);
    if (help_) presses_ = help_->resetPresses();
}

// A car that comes to its course across the grass (free roam) is not off it until it has been
// on it.
bool DriveLog::Armed() const { return (!driver || driver->joined()) && reachedRoad_; }

int DriveLog::BendAt(float metres) const {
    const float length = route ? route->Length() : 0.0f;
    for (std::size_t i = 0; i < bends_.size(); ++i) {
        // A little before the bend counts: that is where a car runs off when it brakes late.
        const CourseBend& b = bends_[i];
        // The second value finds places just past the route's start: for a bend from 390 to 410 on
        // 400 m, 5 m is also tried as 405.
        for (float m : {metres, metres + length})
            if (m >= b.from - 20.0f && m <= b.to + 10.0f) return static_cast<int>(i);
    }
    return -1;
}

bool DriveLog::Add(DriveEventKind kind, const Vec3& at) {
    if (events_.size() == events_.capacity()) return false;  // a run gone that wrong says enough
    DriveEvent e;
    e.kind = kind;
    e.time = scene().time().Now();
    e.position = at;
    e.routeMetres = route ? NearestRouteDistance(*route, at) : 0.0f;
    e.bend = BendAt(e.routeMetres);
    events_.push_back(e);
    return true;
}

void DriveLog::PhysicsStep() {
    const Vec3 at = transform().position();
    const float dt = scene().time().fixedDeltaTime;
    if (hasLast_) {
        Vec3 jump = at - last_;
        jump.y = 0.0f;
        if (glm::length(jump) > kPutBackJump) {
            const int presses = help_ ? help_->resetPresses() : presses_;
            // Filed at the last place before the jump, not where the car was put. A changed press
            // count tells a reset from another move.
            Add(presses != presses_ ? DriveEventKind::Reset : DriveEventKind::PutBack, last_);
            presses_ = presses;
            EndSpell();
            off_ = false;
            offFor_ = onFor_ = 0.0f;
        }
    }
    // Stored ahead of the returns below, so that a stretch in which the car is not judged does not
    // look like a jump later.
    last_ = at;
    hasLast_ = true;
    if (!car || !car->drivable || (driver && !driver->joined())) return;
    int grounded = 0, onRoad = 0;
    for (Wheel* w : car->m_Wheels) {
        WheelHit hit;
        if (!w || !w->GetGroundHit(hit)) continue;
        ++grounded;
        if (hit.collider && hit.collider->object().HasTag(tag::kRoad)) ++onRoad;
    }
    // Must be updated before Armed is asked, which reads it.
    reachedRoad_ = reachedRoad_ || onRoad > 0;
    if (!Armed() || grounded < 2) return;  // in the air: nothing to say yet
    // One wheel on the road is enough to count as being on it.
    if (onRoad == 0) {
        onFor_ = 0.0f;
        offFor_ += dt;
        if (!off_ && offFor_ >= offRoadAfter) {
            off_ = true;
            if (Add(DriveEventKind::OffRoad, at)) {
                // An index rather than the last entry, since hits may be added behind this event
                // while the spell lasts.
                spell_ = static_cast<int>(events_.size()) - 1;
                events_.back().open = true;
                events_.back().seconds = offFor_;
            }
        }
        if (spell_ >= 0 && route) {
            DriveEvent& e = events_[static_cast<std::size_t>(spell_)];
            e.seconds += dt;
            // How far out, from the route's middle near where it left.
            float closest = 1e30f;
            // The search keeps to this stretch, so a distant part of the route that passes nearby
            // does not count. widest holds the largest of these shortest distances.
            for (float d = e.routeMetres - 10.0f; d <= e.routeMetres + 60.0f; d += 1.0f) {
                Vec3 gap = route->GetRoutePosition(d) - at;
                gap.y = 0.0f;
                closest = std::min(closest, glm::length(gap));
            }
            e.widest = std::max(e.widest, closest);
        }
    } else {
        offFor_ = 0.0f;
        onFor_ += dt;
        // A brief touch of the road does not end the spell: off_ stays set until backOnAfter is
        // reached, so no second event starts.
        if (onFor_ >= backOnAfter) {
            off_ = false;
            EndSpell();
        }
    }
}

void DriveLog::EndSpell() {
    if (spell_ >= 0) events_[static_cast<std::size_t>(spell_)].open = false;
    spell_ = -1;
}

// Closes a spell still open when the run ends off the road.
void DriveLog::Finish() { EndSpell(); }

void DriveLog::OnContactBegin(const Contact& c) {
    if (!Armed() || !c.object) return;
    if (c.collider && c.collider->isTrigger) return;
    if (c.object->HasTag(tag::kRoad) || c.object->HasTag(tag::kTerrain)) return;
    // Speed into the surface, so a scrape counts little: 20 m/s along a wall and 1 m/s into it
    // gives 1.
    const float impact = std::fabs(glm::dot(c.relativeVelocity, c.normal));
    if (impact < minImpact) return;
    const double now = scene().time().Now();
    // One knock against the same thing, not each bounce.
    if (c.object == lastHit_ && now - lastHitTime_ < 1.0) return;
    // Dropped bounces do not get here, so the second runs from the last knock let through.
    lastHit_ = c.object;
    lastHitTime_ = now;
    if (!Add(c.body ? DriveEventKind::CarContact : DriveEventKind::Hit, transform().position()))
        return;
    DriveEvent& e = events_.back();
    e.impact = impact;
    const Transform* parent = c.object->transform().parent();
    const std::string_view name = c.object->name;
    const std::string_view up =
        parent ? std::string_view(parent->object().name) : std::string_view();
    std::size_t k = 0;
    // Builds parent/name, or the name alone without a parent, cut to fit with one place kept for
    // the closing zero.
    for (std::string_view part : {up, std::string_view(up.empty() ? "" : "/"), name})
        for (char ch : part)
            if (k + 1 < e.what.size()) e.what[k++] = ch;
    e.what[k] = '\0';
}

}  // namespace dustrun
