#pragma once
// What happened to a car on its course, for the course checks: each time it left the road
// (no wheel on a road for a moment), hit something solid that stands on the map, touched
// another car (anything with a body of its own), or was put back on its checkpoint
// (the reset key, water, the world's floor), with where: the place, the metres along the
// course and the bend it happened in. Bends are found from the route by the same rule the
// chevron boards are put up by, and numbered as the boards are.
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class CarController;
class KeyboardDriver;
class WaypointCircuit;
class helpscript;

struct CourseBend {
    float from = 0.0f, to = 0.0f;  // m along the route; `to` may pass the route's length
    float turn = 0.0f;             // degrees in all, + right
};

enum class DriveEventKind { OffRoad, Hit, CarContact, Reset, PutBack };

struct DriveEvent {
    DriveEventKind kind = DriveEventKind::OffRoad;
    double time = 0.0;            // game s
    Vec3 position{0.0f};          // world, m
    float routeMetres = 0.0f;     // m along the route, nearest point
    int bend = -1;                // index in bends(), -1 between bends
    float impact = 0.0f;          // m/s closing speed, hits and contacts only
    float seconds = 0.0f;         // s off the road, off-road spells only
    float widest = 0.0f;          // m from the route's middle at the widest, off-road spells only
    bool open = false;            // an off-road spell still going on
    std::array<char, 48> what{};  // the object met, "Parent/Name"
};

class DriveLog : public Component {
  public:
    Ref<WaypointCircuit> route;
    Ref<CarController> car;
    Ref<KeyboardDriver> driver;  // when set, nothing counts before it has joined its route
    float minImpact = 1.5f;      // m/s along the contact normal that counts as a hit
    float offRoadAfter = 0.3f;   // s with no wheel on a road
    float backOnAfter = 0.5f;    // s with a wheel on a road again

    const std::vector<DriveEvent>& events() const { return events_; }
    const std::vector<CourseBend>& bends() const { return bends_; }
    int Count(DriveEventKind kind) const;
    // The run is over: an off-road spell going on ends here.
    void Finish();

    void Start() override;
    void PhysicsStep() override;
    void OnContactBegin(const Contact& c) override;

  private:
    bool Armed() const;
    void EndSpell();
    bool Add(DriveEventKind kind, const Vec3& at);  // false when the log is full
    int BendAt(float metres) const;

    std::vector<CourseBend> bends_;
    std::vector<DriveEvent> events_;
    Ref<helpscript> help_;
    bool off_ = false;
    bool reachedRoad_ = false;            // a wheel has stood on a road since the driver joined
    float offFor_ = 0.0f, onFor_ = 0.0f;  // s
    Vec3 last_{0.0f};
    bool hasLast_ = false;
    int presses_ = 0;  // reset presses seen so far
    int spell_ = -1;   // index of the off-road spell going on, -1 while on the road
    const SceneObject* lastHit_ = nullptr;
    double lastHitTime_ = -100.0;
};

// The bends of a route that need braking: tighter than 90 m, turning 30° or more one way.
std::vector<CourseBend> FindBends(WaypointCircuit& route);

}  // namespace dustrun
