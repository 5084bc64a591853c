#include "app/keyboard_driver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ai/waypoint_circuit.h"
#include "app/autopilot.h"
#include "app/drive_log.h"
#include "level/levelmanagerscript.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/engine/engine.h"
#include "platform/ui/steering_wheel.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

constexpr float kJoinReach = 12.0f;   // m from the joining point at which the car is on its way
constexpr float kStandingMph = 2.0f;  // slower than this the car is not getting anywhere
constexpr double kStandBeforeBacking = 1.5;  // s standing before backing out
constexpr double kBackingFor = 1.6;          // s of reverse
constexpr double kGiveUpWithin = 14.0;       // s: backing out twice this close together, press R
constexpr double kWrongWayFor = 4.0;         // s facing away from the road or far off it, press R
constexpr float kLostMetres = 30.0f;         // m off the route that count as lost

// Degrees the direction `to` lies to the right of `forward`, seen from above.
float AngleOffNose(const Vec3& forward, const Vec3& to) {
    const float ahead = forward.x * to.x + forward.z * to.z;
    const float right = forward.z * to.x - forward.x * to.z;
    return glm::degrees(std::atan2(right, ahead));
}

float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

void KeyboardDriver::Start() {
    if (route) route->GetRoutePosition(0.0f);  // the circuit learns its length
    along_ = startDistance;
}

const KeyboardDriver::Seen& KeyboardDriver::Delayed(double now) const {
    // The newest sight at least a reaction old; the oldest kept while the game is younger.
    const int n = static_cast<int>(seen_.size());
    int pick = newest_;
    for (int k = 0; k < n; ++k) {
        const int i = (newest_ - k + n) % n;
        if (seen_[static_cast<std::size_t>(i)].time < 0.0) break;
        pick = i;
        if (seen_[static_cast<std::size_t>(i)].time <= now - reaction) break;
    }
    return seen_[static_cast<std::size_t>(pick)];
}

void KeyboardDriver::Track(const Vec3& position, bool jumped) {
    const float length = route->Length();
    if (!joined_) {
        Vec3 gap = route->GetRoutePosition(startDistance) - position;
        gap.y = 0.0f;
        if (Flat(gap) > kJoinReach) return;
        joined_ = true;
        along_ = startDistance;
    }
    float best = along_;
    if (jumped) {
        best = NearestRouteDistance(*route, position);
    } else {
        // Round where it was last seen: a player keeps track of the road, not the whole map.
        float bestSquared = 1e30f;
        for (float d = along_ - 15.0f; d <= along_ + 40.0f; d += 1.0f) {
            const Vec3 gap = route->GetRoutePosition(d) - position;
            const float squared = gap.x * gap.x + gap.z * gap.z;
            if (squared < bestSquared) {
                bestSquared = squared;
                best = d;
            }
        }
    }
    float moved = best - along_;
    moved -= length * std::round(moved / length);
    // A put-back behind the car is a step back; progress counts what was driven.
    progress_ += moved;
    along_ = best - length * std::floor(best / length);
}

float KeyboardDriver::SafeSpeed(float speed) const {
    const float share = dirt ? dirtShare : 1.0f;
    const float grip = cornerGrip * share;
    const float braking = brakeFeel * share;
    const float sight = speed * speed / (2.0f * braking) + 30.0f;
    float safe = 1e9f;
    constexpr float kSpan = 6.0f;  // m each side over which a bend's tightness is judged
    for (float s = 0.0f; s <= sight; s += 4.0f) {
        const Vec3 a = route->GetRoutePoint(along_ + s - kSpan).direction;
        const Vec3 b = route->GetRoutePoint(along_ + s + kSpan).direction;
        const float cosTurn = std::clamp(a.x * b.x + a.z * b.z, -1.0f, 1.0f);
        const float turn = std::acos(cosTurn);  // rad over 2 * kSpan
        if (turn < 1e-3f) continue;
        const float radius = 2.0f * kSpan / turn;
        const float there = grip * radius;  // (m/s)² to take the bend there
        safe = std::min(safe, std::sqrt(there + 2.0f * braking * s));
    }
    return safe;
}

void KeyboardDriver::Press(bool up, bool down, int steer, bool reset) {
    InputState& in = engine().input();
    in.SetKey("up", up);
    in.SetKey("down", down);
    in.SetKey("left", steer < 0);
    in.SetKey("right", steer > 0);
    in.SetKey("r", reset);
}

int KeyboardDriver::Steer(double now, float off, float offRate, float look) {
    int want = 0;
    if (wheel) {
        // The wheel turned as far as the bend asks: the front wheels that take the car onto
        // the aim point along an arc (the player's eye for it), read off the turning wheel.
        const float ahead = std::clamp(off + anticipation * offRate, -180.0f, 180.0f);
        float front = 25.0f * (ahead > 0.0f ? 1.0f : -1.0f);  // far round: full lock
        if (std::fabs(ahead) < 90.0f)
            front =
                glm::degrees(std::atan(2.0f * wheelBase * std::sin(glm::radians(ahead)) / look));
        const float target = std::clamp(front, -25.0f, 25.0f) * wheelPerDegree;
        // A key held turns the wheel on past the target by about what it springs back while
        // the key is up again, so that the tapped wheel sits round the target on average.
        const float at = wheel->angle();
        const float slack = wheelPerDegree;  // wheel degrees let be
        const float past = 0.5f * wheel->returnSpeed * shortestTap;
        if (target > slack)
            want = at < target + (steerKey_ > 0 ? past : -past) ? 1 : 0;
        else if (target < -slack)
            want = at > target - (steerKey_ < 0 ? past : -past) ? -1 : 0;
        // Otherwise the keys are let go and the wheel springs back toward straight.
    } else {
        // No wheel to watch: taps, longer the further the road ahead lies off the nose.
        const float duty =
            std::clamp((std::fabs(off) - calmAngle) / (fullTapAngle - calmAngle), 0.0f, 1.0f);
        const double phase = std::fmod(now, static_cast<double>(tapPeriod)) / tapPeriod;
        want = phase < duty ? (off > 0.0f ? 1 : -1) : 0;
    }
    // Fingers are not that quick.
    if (want != steerKey_ && now - steerSince_ >= shortestTap) {
        steerKey_ = want;
        steerSince_ = now;
    }
    return steerKey_;
}

void KeyboardDriver::Update() {
    if (!car || !route) return;
    const double now = scene().time().Now();
    const int n = static_cast<int>(seen_.size());
    newest_ = (newest_ + 1) % n;
    Seen& sight = seen_[static_cast<std::size_t>(newest_)];
    sight.time = now;
    sight.position = transform().position();
    sight.forward = transform().forward();
    sight.mph = car->CurrentSpeed();

    const Seen& s = Delayed(now);
    const bool jumped = hasLast_ && Flat(s.position - lastPosition_) > 8.0f;
    lastPosition_ = s.position;
    hasLast_ = true;
    Track(s.position, jumped);

    // A reset is one press: down for a frame, then up.
    if (resetHeld_) {
        resetHeld_ = false;
        Press(false, false, 0, false);
        return;
    }
    if (!car->drivable) {
        // Waiting for "Go!" with the throttle down, as players do.
        standingSince_ = -1.0;
        Press(true, false, 0, false);
        return;
    }

    const float speed = s.mph / kMphPerMetrePerSecond;  // m/s
    const float look = lookAhead + lookAheadTime * speed;
    const Vec3 aim = route->GetRoutePosition(joined_ ? along_ + look : startDistance);
    const float off = AngleOffNose(s.forward, aim - s.position);
    Vec3 toRoad = route->GetRoutePosition(along_) - s.position;
    const bool lost = joined_ && Flat(toRoad) > kLostMetres;

    // Stuck against something, or the car points away from the road for long: back out, and
    // press R when that did not help.
    bool reset = false;
    if (s.mph < kStandingMph && now >= reverseUntil_) {
        if (standingSince_ < 0.0) standingSince_ = now;
        if (now - standingSince_ > kStandBeforeBacking) {
            if (now - lastReverse_ < kGiveUpWithin) {
                reset = true;
                lastReverse_ = -100.0;
            } else {
                reverseUntil_ = now + kBackingFor;
                lastReverse_ = now;
                ++reversals_;
            }
            standingSince_ = -1.0;
        }
    } else if (s.mph >= kStandingMph) {
        standingSince_ = -1.0;
    }
    if (joined_ && (std::fabs(off) > 120.0f || lost)) {
        if (wrongSince_ < 0.0) wrongSince_ = now;
        if (now - wrongSince_ > kWrongWayFor) reset = true;
    } else {
        wrongSince_ = -1.0;
    }
    if (reset) {
        ++resets_;
        wrongSince_ = -1.0;
        reverseUntil_ = -1.0;
        resetHeld_ = true;
        Press(false, false, 0, true);
        return;
    }
    if (now < reverseUntil_) {
        // Backing out turns the nose the other way round.
        Press(false, true, off > 0.0f ? -1 : 1, false);
        return;
    }

    const Seen& before = Delayed(now - 0.1);
    float offRate = 0.0f;  // degrees per s the road swings across the nose
    if (before.time >= 0.0 && s.time - before.time > 0.05) {
        const Vec3 beforeAim = route->GetRoutePosition(joined_ ? along_ + look : startDistance);
        offRate = (off - AngleOffNose(before.forward, beforeAim - before.position)) /
                  static_cast<float>(s.time - before.time);
        if (std::fabs(offRate) > 400.0f) offRate = 0.0f;  // across the back: no swing to read
    }
    const int steer = Steer(now, off, offRate, look);

    // Speed: slow for the bends in sight; well off the nose, slow to turn round.
    float safe = SafeSpeed(speed);
    if (!joined_) {
        // Coming to the road across the grass: slow enough to turn onto it there.
        const float share = dirt ? dirtShare : 1.0f;
        Vec3 gap = aim - s.position;
        gap.y = 0.0f;
        const float run = std::max(Flat(gap) - kJoinReach, 0.0f);
        safe = std::min(
            safe, std::sqrt(cornerGrip * share * kJoinReach + 2.0f * brakeFeel * share * run));
    }
    if (std::fabs(off) > 45.0f) safe = std::min(safe, 9.0f);
    const bool braking = speed > safe + 1.0f && s.mph > 6.0f;
    const bool coasting = !braking && speed > safe - 0.5f;
    Press(!braking && !coasting, braking, steer, false);
}

namespace {
void RegisterKeyboardDriverTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    if (!r.Find(typeid(KeyboardDriver))) r.AddComponentType<KeyboardDriver>("KeyboardDriver");
    if (!r.Find(typeid(DriveLog))) r.AddComponentType<DriveLog>("DriveLog");
}

WaypointCircuit* MinimapRoute(Scene& scene, const std::string& mode) {
    if (auto* level = scene.FindFirst<levelmanagerscript>()) {
        if (mode == "race" && level->circuit) return level->circuit;
        if (mode == "lap" && level->circuitlap) return level->circuitlap;
    }
    if (mode == "rally" || mode == "freeroam")
        if (SceneObject* o = scene.Find("RallyRoute")) return o->Find<WaypointCircuit>();
    return nullptr;
}
}  // namespace

KeyboardDriver* AttachKeyboardDriver(Scene& level, const std::string& mode) {
    auto* spawner = level.FindFirst<spawnscript>();
    WaypointCircuit* route = MinimapRoute(level, mode);
    if (!spawner || !spawner->spawnedcar || !route) return nullptr;
    SceneObject& carObject = *spawner->spawnedcar;
    auto* controller = carObject.Find<CarController>();
    if (!controller) return nullptr;
    RegisterKeyboardDriverTypes();
    auto* driver = carObject.Add<KeyboardDriver>();
    driver->car = controller;
    driver->route = route;
    driver->dirt = mode == "rally" || mode == "freeroam";
    // A little beyond where the route passes closest: the car heads for a point ahead.
    driver->startDistance = NearestRouteDistance(*route, carObject.transform().position()) + 10.0f;
    if (auto* control = carObject.Find<CarUserControl>();
        control && control->conmethod == "Steering") {
        driver->wheel = control->steering;
        driver->wheelPerDegree = std::max(9.0f - control->steeringcon, 0.5f);
    }
    auto* log = carObject.Add<DriveLog>();
    log->route = route;
    log->driver = driver;
    log->car = controller;
    return driver;
}

}  // namespace dustrun
