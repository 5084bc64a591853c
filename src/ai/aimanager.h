#pragma once
// The opponent's race supervisor: puts a car that has come to a near stop back on the last
// checkpoint it passed, lists the distinct checkpoints passed, flags the lap gate, and keeps the
// car slow inside braking zones.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class RigidBody;
class SceneObject;

class aimanager : public Component {
  public:
    // ---- designer settings ----
    Ref<RigidBody> aicar;                 // the car's own body
    Vec3 altercheckposition{0.0f};        // world, m; kept for the level data, nothing reads it
    Quat altercheckrotation{1, 0, 0, 0};  // kept for the level data, nothing reads it

    // ---- race state, read and written by the race rules ----
    int lap = 0;         // laps completed, counted by the lap finish line
    bool start = false;  // supervision on
    std::vector<Ref<SceneObject>>
        checkpositions;    // distinct checkpoints, in the order first passed
    bool lappass = false;  // passed the lap gate since the last counted lap

    void startai();
    // The car has completed its race: its driver brakes for good, supervision ends and `body`
    // (the car's, when it has one) gets the drag of a car coasting to a stop.
    void StopRacing(RigidBody* body);

    // ---- run-time state ----
    bool stopping() const { return stopping_; }            // inside a braking zone and fast there
    Vec3 checkposition() const { return checkposition_; }  // respawn point, world, m
    Quat checkrotation() const { return checkrotation_; }
    float dwelltime() const { return dwelltime_; }    // game clock, s; no respawn before it
    float worldfloor() const { return worldfloor_; }  // world height, m; below it: respawn

    static constexpr float kRespawnBelow = 2.0f;  // m/s: slower than this counts as stuck
    static constexpr float kDwellSeconds = 2.0f;  // game-seconds between respawns
    static constexpr float kZoneSpeed = 10.0f;    // m/s above which a braking zone brakes
    static constexpr float kNormalDrag = 0.1f;    // 1/s, the car's drag outside braking zones
    static constexpr float kStoppedDrag = 0.5f;   // 1/s, the car's drag once it has finished

    void Init() override;
    void Start() override;
    void PhysicsStep() override;
    void OnOverlapBegin(Collider& other) override;
    void OnOverlapStep(Collider& other) override;
    void OnOverlapEnd(Collider& other) override;

  private:
    float Now() const;
    bool Listed(const Vec3& position) const;

    bool stopping_ = false;
    Vec3 checkposition_{0.0f};
    Quat checkrotation_{1, 0, 0, 0};
    float dwelltime_ = 0.0f;
    float worldfloor_ = 0.0f;
};

}  // namespace dustrun
