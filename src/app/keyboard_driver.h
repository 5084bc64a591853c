#pragma once
// A keyboard player at the wheel, for checking that a course can be driven by hand: it presses
// the arrow keys and R through the engine's input, as the desktop does for a real keyboard,
// and nothing else (keys are on or off). It sees what a player sees: where the car is, which
// way it points and the speedometer, a quarter of a second late, and the road ahead as the
// minimap and the signs show it (the mode's route). It knows nothing of the car's physics:
// it slows for a bend by a rule of thumb for how tight the bend is, taps the steering keys
// harder the further the road ahead lies off the nose, backs out when stuck, and presses R
// when that does not help.
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class CarController;
class SteeringWheel;
class WaypointCircuit;

class KeyboardDriver : public Component {
  public:
    // ---- set when attached ----
    Ref<CarController> car;  // read only for its speedometer
    Ref<WaypointCircuit> route;
    // The on-screen wheel the steering keys turn (the "Steering" control method), which the
    // player watches turn; with none the keys are tapped by feel.
    Ref<SteeringWheel> wheel;
    float wheelPerDegree = 6.0f;  // wheel degrees per degree the front wheels turn
    bool dirt = false;            // a loose road: the rule of thumb is gentler there
    float startDistance = 0.0f;   // m along the route where the car first heads for it

    // ---- the player's habits ----
    float reaction = 0.25f;       // s between seeing and pressing
    float lookAhead = 9.0f;       // m to the aim point at a stand
    float lookAheadTime = 0.55f;  // s of travel added to it
    float tapPeriod = 0.18f;      // s, one tap of a steering key and the pause after it
    float shortestTap = 0.07f;    // s a steering key stays down or up at the least
    float wheelBase = 2.5f;       // m, the player's sense of the car's length between axles
    float anticipation = 0.6f;    // s ahead the player judges where the nose is swinging to
    float fullTapAngle = 14.0f;   // degrees off the nose at which a steering key is held down
    float calmAngle = 1.5f;       // degrees off the nose ignored
    float cornerGrip = 6.5f;      // m/s², how hard the player dares to corner on asphalt
    float brakeFeel = 4.5f;       // m/s², how hard the player expects the brakes to slow
    float dirtShare = 0.75f;      // of both on a loose road

    // ---- read by the checks ----
    int resets() const { return resets_; }
    int reversals() const { return reversals_; }
    float progress() const { return progress_; }  // m driven along the route since joining
    bool joined() const { return joined_; }

    void Start() override;
    void Update() override;

  private:
    struct Seen {
        double time = -1.0;  // game s
        Vec3 position{0.0f};
        Vec3 forward{0.0f, 0.0f, 1.0f};
        float mph = 0.0f;
    };
    const Seen& Delayed(double now) const;
    void Track(const Vec3& position, bool jumped);
    // m/s the player would be doing now so as to take every bend in sight.
    float SafeSpeed(float metresPerSecond) const;
    void Press(bool up, bool down, int steer, bool reset);
    // -1, 0, +1: the steering key to hold for the road `off` degrees off the nose.
    int Steer(double now, float off, float offRate, float look);

    std::array<Seen, 64> seen_{};
    int newest_ = -1;
    float along_ = 0.0f;     // m along the route where the car is, as last seen
    float progress_ = 0.0f;  // m along the route since the start distance
    bool joined_ = false;
    Vec3 lastPosition_{0.0f};
    bool hasLast_ = false;
    // Stuck handling: standing since, backing out until, the place of the last reversal.
    double standingSince_ = -1.0;
    double reverseUntil_ = -1.0;
    double lastReverse_ = -100.0;
    double wrongSince_ = -1.0;
    int reversals_ = 0;
    int resets_ = 0;
    bool resetHeld_ = false;
    int steerKey_ = 0;
    double steerSince_ = -1.0;
};

// Puts the keyboard driver on the player's car of a level in `mode`, on the route the mode's
// minimap shows (the circuit, the dirt loop for the rally and free roam). Null when the level
// has no car or no route for the mode.
KeyboardDriver* AttachKeyboardDriver(class Scene& level, const std::string& mode);

}  // namespace dustrun
