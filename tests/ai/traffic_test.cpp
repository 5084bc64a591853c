// Traffic rules on small scenes with real Bullet: put-backs by height and stall, the truck hold,
// ray dodging by side, the traffic car's pin and the staging volumes.
#include <gtest/gtest.h>

#include <string>

#include "ai/carsmanager.h"
#include "ai/dragscript.h"
#include "ai/rayvision.h"
#include "ai/traffpointscript.h"
#include "ai/truckdisable.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// Builds one JSON scene and steps it with real physics. The car has no gravity and the scene no
// floor, so it stays at height 0 unless a rule moves it. `carComponents` is pasted after a
// trailing comma, so it must name at least one component; `extra` follows the car's closing brace,
// so it must be empty or begin with a comma.
struct Traffic {
    test::TestEngine t;
    // Declared after the engine, so it is destroyed first.
    std::unique_ptr<Scene> scene;

    // `extra` objects join a floorless scene holding the car "Car" with `carComponents`.
    Traffic(const std::string& carComponents, const std::string& extra = "") {
        // The children L and R sit 1 m either side of the centre line, so side clearances in the
        // ray tests are measured from x = -1 and x = 1, not from 0.
        t.WriteAsset("scenes/t.json", R"({"objects": [
          {"id": "car", "name": "Car", "tag": "aicar", "components": [
            {"type": "Rigidbody", "fields": {"mass": 1000, "useGravity": false}},
            {"type": "BoxCollider", "fields": {"size": [2, 1.5, 4]}}, )" +
                                          carComponents + R"(],
           "children": [{"id": "l", "name": "L", "position": [-1, 0, 2.2]},
                        {"id": "r", "name": "R", "position": [1, 0, 2.2]}]})" +
                                          extra + "]}");
        scene = t.LoadScene("scenes/t.json");
    }
    SceneObject* Car() const { return scene->Find("Car"); }
    RigidBody* Body() const { return Car()->Find<RigidBody>(); }
    // Frames of one physics step each.
    void Steps(int n) { test::TestEngine::Run(*scene, n, GameTime::kFixedStep); }
    double Now() const { return t.engine->time().time; }
};

// Both waypoints lie 10 m from the car's start at the origin, so the first choice of the nearest
// one is a tie.
constexpr const char* kTwoWaypoints = R"(,
  {"id": "w0", "name": "W0", "position": [10, 0, 0]},
  {"id": "w1", "name": "W1", "position": [-10, 0, 0], "rotation": [0, 90, 0]})";

// `minheight` keeps its default here, and the car at height 0 already counts as below it, so the
// first step puts it back.
TEST(TrafficPutBack, BelowTheHeightTheCarGoesToTheNearestWaypointEveryStepLowerIndexOnTies) {
    Traffic s(
        R"({"type": "carsmanager", "fields": {"waypoints": ["#w0", "#w1"], "aicar": "#car/Rigidbody"}})",
        kTwoWaypoints);
    s.Steps(1);
    EXPECT_NEAR(s.Car()->transform().position().x, 10.0f, 1e-3f);
    auto* m = s.Car()->Find<carsmanager>();
    EXPECT_EQ(m->nearestwaypoint, 0);
    // At 20 m/s the car covers 0.4 m a step and would be 1.2 m away after three. Staying within
    // 0.5 m shows that the height rule acts on each step and does not wait for the 10 s stored in
    // `checkin`.
    s.Body()->SetVelocity(Vec3(-20.0f, 0.0f, 0.0f));
    s.Steps(3);
    EXPECT_NEAR(s.Car()->transform().position().x, 10.0f, 0.5f);  // held there step after step
    EXPECT_NEAR(m->checkin, s.Now() + 10.0, 0.05);
}

// A `minheight` of -1000 takes the height rule out of play and leaves the stall rule alone. At 50
// steps to the second, arming comes just past 2 s, the first put-back at about 4 s, and `checkin`
// then reads 4 + 10 = 14.
TEST(TrafficPutBack, OnlyTheFirstStallWaitsTwoSecondsAndArmingStartsAtTwoSeconds) {
    Traffic s(
        R"({"type": "carsmanager", "fields": {"waypoints": ["#w0", "#w1"], "aicar": "#car/Rigidbody", "minheight": -1000}})",
        kTwoWaypoints);
    auto* m = s.Car()->Find<carsmanager>();
    s.Steps(95);  // 1.9 s: not armed yet
    EXPECT_FALSE(m->startchecking);
    s.Steps(10);  // armed past 2 s, timing the first stall
    EXPECT_TRUE(m->reset);
    EXPECT_EQ(m->checkin, 0.0f);
    s.Steps(105);  // past 4 s: the first stall is over
    EXPECT_NEAR(m->checkin, 14.0f, 0.1f);
    EXPECT_NEAR(s.Car()->transform().position().x, 10.0f, 1e-3f);
    // Re-armed 12 s after the put-back, a stall puts it back on the very next step.
    s.Car()->transform().SetPosition(Vec3(-9.0f, 0.0f, 0.0f));
    // These 605 steps end at about 16.3 s. A put-back near 16.1 s leaves `checkin` at 26.1;
    // another two-second wait would have lasted until about 18 s, with the car still at -9. From
    // there W1 is 1 m away and W0 19 m, so this time the higher index wins.
    s.Steps(50 * 12 + 5);
    EXPECT_NEAR(m->checkin, 26.1f, 0.1f);
    EXPECT_NEAR(s.Car()->transform().position().x, -10.0f, 1e-3f);
}

// The contact is handed straight to the handler, so the truck needs no collider and no place near
// the car. The whole test lasts 0.32 s, too short for the stall rule to arm.
TEST(TrafficPutBack, HittingATruckHoldsTheCarAFifthOfASecond) {
    Traffic s(
        R"({"type": "carsmanager", "fields": {"waypoints": ["#w0"], "aicar": "#car/Rigidbody", "minheight": -1000}})",
        R"(, {"id": "w0", "name": "W0"}, {"name": "Truck", "tag": "truck"})");
    auto* m = s.Car()->Find<carsmanager>();
    s.Steps(1);
    Contact hit;
    hit.object = s.scene->Find("Truck");
    m->OnContactBegin(hit);
    // 0.1 s after the hit, inside the hold; the ten steps further down bring it to 0.3 s, past the
    // end.
    s.Steps(5);
    EXPECT_EQ(s.Body()->drag, 100.0f);
    EXPECT_TRUE(m->tok);
    s.Steps(10);
    EXPECT_FALSE(m->tok);
    EXPECT_NEAR(s.Body()->drag, 0.1f, 1e-6f);
}

// A wall 1 m thick whose near face is `near` metres from the car along `axis`.
std::string Wall(const std::string& name, const std::string& tag, const std::string& position,
                 const std::string& size) {
    // `position` is the box's centre, so the near face is half the size closer: centre z = 3.5
    // with a depth of 1 puts it at z = 3. The text starts with a comma so that walls can be
    // chained and passed as `extra`.
    return R"(, {"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + position +
           R"(, "components": [{"type": "BoxCollider", "fields": {"size": )" + size + "}}]}";
}

constexpr const char* kEyes =
    R"({"type": "rayvision", "fields": {"left": "#l", "right": "#r", "car": "#car/Rigidbody", "raylength": 30}})";

// The close-range kick is 480 m/s² to the left for a single 0.02 s step, which makes 9.6 m/s.
TEST(TrafficRays, ATruckWithinFourMetresKicksTheCarLeftAndRestsTwoSeconds) {
    Traffic s(kEyes, Wall("Truck", "truck", "[0, 0, 3.5]", "[3, 3, 1]"));  // 3 m ahead
    auto* eyes = s.Car()->Find<rayvision>();
    s.Steps(1);
    EXPECT_NEAR(s.Body()->velocity().x, -480.0f * 0.02f, 0.05f);
    EXPECT_NEAR(eyes->waittime, s.Now() + 2.0, 0.03);
}

// The truck's near face is 12 m ahead, beyond the four-metre rule, so the room at the sides
// decides. A side where nothing is hit counts as 20 m. For a left wall centred at -13.5 the face
// is at -13, 12 m from the left sensor; the right wall's face at 17 is 16 m from the right one.
// The kick is then 6.4 * 70 * 0.02 = 8.96 m/s to the right.
TEST(TrafficRays, AFarTruckDodgesTowardTheFreerSide) {
    struct Case {
        std::string walls;
        float sideways;  // m/s of the kick, + right
        const char* line;
    };
    const float u = 70.0f, dt = 0.02f;  // standing car: u = 70
    const Case cases[] = {
        {"", 0.0f, nullptr},  // free 20 m both sides: no kick
        {Wall("WallL", "Untagged", "[-6.5, 0, 0]", "[1, 3, 40]"), 9.0f * u * dt,
         "invoked VARO-AI.default function"},  // left 5 m, right 20: diff -15
        {Wall("WallL", "Untagged", "[-13.5, 0, 0]", "[1, 3, 40]") +
             Wall("WallR", "Untagged", "[17.5, 0, 0]", "[1, 3, 40]"),
         6.4f * u * dt, "invoked VARO-AI.alpha function"},  // 12 against 16
        {Wall("WallL", "Untagged", "[-17.5, 0, 0]", "[1, 3, 40]") +
             Wall("WallR", "Untagged", "[13.5, 0, 0]", "[1, 3, 40]"),
         -6.4f * u * dt, "invoked VARO-AI.beeta function"},  // 16 against 12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walls);
        // The log outlives a scene, so a line from the previous case would otherwise satisfy or
        // spoil the check below.
        DebugLog::Clear();
        Traffic s(kEyes, Wall("Truck", "truck1", "[0, 0, 12.5]", "[3, 3, 1]") + c.walls);
        s.Steps(1);
        auto* eyes = s.Car()->Find<rayvision>();
        EXPECT_NEAR(s.Body()->velocity().x, c.sideways, 0.05f);
        EXPECT_NEAR(eyes->waittime, s.Now() + u / 20.0f, 0.03);
        EXPECT_NEAR(s.Body()->drag, -0.015f, 1e-4f);  // the formula goes negative standing
        // With no expected line, the common prefix is searched for instead, so a case without a
        // kick must log none of the dodge messages.
        EXPECT_EQ(DebugLog::Contains(c.line ? c.line : "invoked VARO-AI"), c.line != nullptr);
    }
}

// The truck spans x = -1.5 to -0.9, which takes in the left sensor at -1 but not the centre at 0.
// Its face is 7.5 m ahead, so the longer rest of 70 / 20 = 3.5 s applies.
TEST(TrafficRays, ATruckOnlyASensorRayMeetsIsSeenToo) {
    // Narrow and off the centre line: the centre ray passes it, the left sensor's meets it.
    Traffic s(kEyes, Wall("Truck", "truck", "[-1.2, 0, 8]", "[0.6, 3, 1]"));
    s.Steps(1);
    auto* eyes = s.Car()->Find<rayvision>();
    EXPECT_EQ(eyes->Vision.object, s.scene->Find("Truck"));
    EXPECT_NEAR(eyes->waittime, s.Now() + 70.0f / 20.0f, 0.03);
}

// Same box and place as the truck that kicks the car at close range; only the tag differs.
TEST(TrafficRays, AnythingButATruckAheadChangesNothing) {
    Traffic s(kEyes, Wall("Rock", "Untagged", "[0, 0, 3.5]", "[3, 3, 1]"));
    s.Steps(2);
    EXPECT_EQ(s.Car()->Find<rayvision>()->waittime, 0.0f);
    EXPECT_NEAR(s.Body()->velocity().x, 0.0f, 1e-4f);
}

TEST(TrafficCar, ATouchPinsItUntilTheNextFrameAndAnOpponentTurnsIt) {
    Traffic s(
        R"({"type": "dragscript", "fields": {"trafcar": "#car/Rigidbody"}})",
        R"(, {"name": "Player", "tag": "Player"}, {"name": "Rival", "tag": "aicar", "rotation": [0, 40, 0]})");
    auto* pin = s.Car()->Find<dragscript>();
    Contact hit;
    hit.object = s.scene->Find("Player");
    pin->OnContactBegin(hit);
    EXPECT_EQ(s.Body()->drag, 1000.0f);
    EXPECT_NEAR(s.Car()->transform().eulerAngles().y, 0.0f, 1e-3f);
    s.Steps(1);
    EXPECT_NEAR(s.Body()->drag, 0.1f, 1e-6f);
    // The car takes over the rival's heading of 40 degrees.
    hit.object = s.scene->Find("Rival");
    pin->OnContactBegin(hit);
    EXPECT_NEAR(s.Car()->transform().eulerAngles().y, 40.0f, 1e-2f);
}

TEST(TrafficVolumes, ASwapFiresForRacingCarsOnceInSevenSeconds) {
    Traffic s(R"({"type": "BoxCollider", "fields": {"isTrigger": true}})",
              R"(, {"id": "in", "name": "In", "active": false}, {"id": "out", "name": "Out"},
                {"name": "Gate", "components": [{"type": "TRAFFPOINTSCRIPT", "fields": {"truck2enable": "#in", "truck2disable": "#out"}}]},
                {"name": "Rock", "components": [{"type": "BoxCollider"}]})");
    auto* gate = s.scene->Find("Gate")->Find<TRAFFPOINTSCRIPT>();
    SceneObject* in = s.scene->Find("In");
    SceneObject* out = s.scene->Find("Out");
    s.Steps(1);
    gate->OnOverlapBegin(*s.scene->Find("Rock")->Find<Collider>());
    EXPECT_FALSE(in->active());
    gate->OnOverlapBegin(*s.Car()->Find<Collider>());  // an opponent fires it
    EXPECT_TRUE(in->active());
    EXPECT_FALSE(out->active());
    // Hidden by hand so that a second swap can be seen: if the gate fires again, this object comes
    // back on.
    in->SetActive(false);
    s.Steps(50 * 6);
    gate->OnOverlapBegin(*s.Car()->Find<Collider>());
    EXPECT_FALSE(in->active());  // still cooling down
    // About 8 s after the swap. The overlap ignored at 6 s did not restart the seven seconds, or
    // this one would be refused too.
    s.Steps(50 * 2);
    gate->OnOverlapBegin(*s.Car()->Find<Collider>());
    EXPECT_TRUE(in->active());
}

TEST(TrafficVolumes, AGroupShowsWhileThePlayerIsNearAndTwoSecondsAfter) {
    Traffic s(R"({"type": "BoxCollider", "fields": {"isTrigger": true}})",
              R"(, {"id": "stop", "name": "TruckStop", "active": false},
                {"name": "Near", "components": [{"type": "truckdisable", "fields": {"showobject": ["#stop"]}}]},
                {"name": "Player", "tag": "Player", "components": [{"type": "BoxCollider"}]})");
    auto* near = s.scene->Find("Near")->Find<truckdisable>();
    SceneObject* stop = s.scene->Find("TruckStop");
    s.Steps(150);
    near->OnOverlapStep(*s.Car()->Find<Collider>());  // an opponent does not count
    EXPECT_FALSE(stop->active());
    near->OnOverlapStep(*s.scene->Find("Player")->Find<Collider>());
    EXPECT_TRUE(stop->active());
    // 1.8 s after the player's only overlap step the group still shows; fifteen more steps make
    // 2.1 s and it is gone.
    s.Steps(90);
    EXPECT_TRUE(stop->active());
    s.Steps(15);
    EXPECT_FALSE(stop->active());
}

}  // namespace
}  // namespace dustrun
