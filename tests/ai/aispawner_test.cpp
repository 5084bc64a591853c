// The stand-alone spawner and the AI components as a level designer wires them in scene data.
#include "ai/aispawner.h"

#include <gtest/gtest.h>

#include "ai/aimanager.h"
#include "ai/car_ai_control.h"
#include "ai/dragpointscript.h"
#include "ai/waypoint_progress_tracker.h"
#include "platform/core/log.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// Builds an opponent, a circuit and a spawner purely from JSON, then checks that fields and
// references arrive in the components and that the spawner wires up the car. The constructor
// writes the templates first, because the scene that Level writes and loads refers to them by
// path. Values set by loading can be checked at once, while the spawned car is looked up after the
// first RunFrame. That frame covers both the spawn and the tracker's start, so the circuit has to
// be handed over between the two.
class AiSceneData : public ::testing::Test {
  protected:
    AiSceneData() {
        // Four wheels, each its own mesh, whose skid effects lay an empty trail.
        t.WriteAsset("templates/trail.json", R"({"root": {"name": "Trail"}})");
        // In these files "@path" names an asset, "#id" an object and "#id/Type" a component on it.
        // The three wheel lists run in parallel: entry k of each belongs to wheel k.
        t.WriteAsset("templates/opponent.json",
                     R"({"root": {"id": "o", "name": "Opponent", "tag": "aicar", "children": [
              {"id": "w0", "name": "W0", "components": [{"type": "Wheel"}, {"type": "WheelEffects", "fields": {"SkidTrailTemplate": "@templates/trail.json"}}]},
              {"id": "w1", "name": "W1", "components": [{"type": "Wheel"}, {"type": "WheelEffects", "fields": {"SkidTrailTemplate": "@templates/trail.json"}}]},
              {"id": "w2", "name": "W2", "components": [{"type": "Wheel"}, {"type": "WheelEffects", "fields": {"SkidTrailTemplate": "@templates/trail.json"}}]},
              {"id": "w3", "name": "W3", "components": [{"type": "Wheel"}, {"type": "WheelEffects", "fields": {"SkidTrailTemplate": "@templates/trail.json"}}]}],
            "components": [
              {"type": "Rigidbody"}, {"type": "CarController", "fields": {
                "m_Wheels": ["#w0/Wheel", "#w1/Wheel", "#w2/Wheel", "#w3/Wheel"],
                "m_WheelMeshes": ["#w0", "#w1", "#w2", "#w3"],
                "m_WheelEffects": ["#w0/WheelEffects", "#w1/WheelEffects", "#w2/WheelEffects", "#w3/WheelEffects"]}},
              {"type": "WaypointProgressTracker", "fields": {"progressStyle": "PointToPoint", "pointToPointThreshold": 6}},
              {"type": "CarAIControl", "fields": {"m_Driving": true, "m_BrakeCondition": "TargetDirectionDifference",
                                                  "m_CautiousMaxAngle": 40, "m_CarController": "#o/CarController"}},
              {"type": "aimanager", "fields": {"lap": 0, "aicar": "#o/Rigidbody"}}]}})");
        // The distinct name lets a test look for this object and show that the second template was
        // not spawned.
        t.WriteAsset(
            "templates/other.json",
            R"({"root": {"name": "Other", "components": [{"type": "WaypointProgressTracker"}]}})");
    }
    // A scene with a three-point circuit and one spawner whose fields are `spawner`.
    std::unique_ptr<Scene> Level(const std::string& spawner) {
        // The spawner's text is pasted in as the value of "fields", so it must be a complete JSON
        // object. The spawner stands off the route and is turned by 180 degrees, which makes its
        // pose easy to tell from that of waypoint 0.
        t.WriteAsset("scenes/level.json", R"({"objects": [
          {"id": "circuit", "name": "Circuit", "components": [{"type": "WaypointCircuit", "fields": {
             "smoothRoute": false, "waypointList": {"items": ["#w0", "#w1", "#w2"]}}}],
           "children": [{"id": "w0", "name": "W0", "position": [0, 0, 0]},
                        {"id": "w1", "name": "W1", "position": [30, 0, 40]},
                        {"id": "w2", "name": "W2", "position": [0, 0, 40]}]},
          {"id": "zone", "name": "Zone", "tag": "stopdrag", "components": [{"type": "dragpointscript", "fields": {"dragvalue": 2.5}}]},
          {"name": "Spawn", "position": [5, 0, -5], "rotation": [0, 180, 0],
           "components": [{"type": "aispawner", "fields": )" +
                                              spawner + R"(}]}]})");
        return t.LoadScene("scenes/level.json");
    }
    test::TestEngine t;
};

TEST_F(AiSceneData, SpawnerPutsTheFirstTemplateOnItsCircuitBeforeTheTrackerStarts) {
    auto scene = Level(
        R"({"circuit": "#circuit/WaypointCircuit", "aicars": ["@templates/opponent.json", "@templates/other.json"]})");
    auto* circuit = scene->Find("Circuit")->Find<WaypointCircuit>();
    EXPECT_EQ(circuit->numPoints(), 3);
    EXPECT_FALSE(circuit->smoothRoute);
    // Three points have a fourth distance, which closes the loop: 50 for the 30-40-50 diagonal, 30
    // along x, then 40 back to the start.
    EXPECT_FLOAT_EQ(circuit->distances()[3], 50 + 30 + 40);
    EXPECT_FLOAT_EQ(scene->Find("Zone")->Find<dragpointscript>()->dragvalue, 2.5f);

    scene->RunFrame(0.02f);
    SceneObject* car = scene->Find("Opponent");
    // The checks below dereference the car, so the test must stop here if there is none.
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(scene->Find("Other"), nullptr) << "only the first template is used";
    // The car takes over the spawner's pose: x = 5, and its forward turned from +z to -z.
    EXPECT_NEAR(car->transform().position().x, 5, 1e-5);
    EXPECT_NEAR(car->transform().forward().z, -1, 1e-5);

    auto* spawner = scene->Find("Spawn")->Find<aispawner>();
    auto* tracker = car->Find<WaypointProgressTracker>();
    EXPECT_EQ(spawner->aiscript(), tracker);
    EXPECT_EQ(tracker->cercuittofollow, circuit);
    // `cercuittofollow` is the field that gets set, `circuit()` what the tracker took from it. A
    // circuit assigned too late would show in the first but not here.
    EXPECT_EQ(tracker->circuit(), circuit) << "wired before its Start";
    EXPECT_EQ(tracker->progressStyle, ProgressStyle::PointToPoint);
    // The template sets no target, yet after one frame the tracker has one, named after its car.
    EXPECT_EQ(tracker->target->name, "Opponent Waypoint Target");
    EXPECT_NEAR(tracker->target->transform().position().x, 0, 1e-5) << "on waypoint 0";

    auto* ai = car->Find<CarAIControl>();
    EXPECT_TRUE(ai->m_Driving);
    // `m_Driving` comes from the template, but `go` is a separate switch that must still be off
    // after spawning.
    EXPECT_FALSE(ai->go) << "the spawner does not release the car";
    EXPECT_EQ(ai->m_BrakeCondition, BrakeCondition::TargetDirectionDifference);
    EXPECT_FALSE(car->Find<aimanager>()->start);
}

TEST_F(AiSceneData, SpawnerWithoutTemplatesSpawnsNothing) {
    auto scene = Level(R"({"circuit": "#circuit/WaypointCircuit", "aicars": []})");
    std::size_t before = scene->ObjectCount();
    // Emptying the log ties the message checked below to this one frame.
    DebugLog::Clear();
    scene->RunFrame(0.02f);
    // An empty template list is reported in the log and the frame still completes, with no object
    // added.
    EXPECT_EQ(scene->ObjectCount(), before);
    EXPECT_TRUE(DebugLog::Contains("aispawner Spawn has no car template"));
}

}  // namespace
}  // namespace dustrun
