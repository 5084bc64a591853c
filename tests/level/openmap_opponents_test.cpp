// Every opponent template on the open map's circuit, alone, released from the first lap-race
// slot: it laps without ever being put back by its supervisor, keeps to the road, and each one
// laps quicker than the one before it in the list (the level draws later ones as the player wins).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ai/aimanager.h"
#include "ai/car_ai_control.h"
#include "ai/waypoint_circuit.h"
#include "ai/waypoint_progress_tracker.h"
#include "platform/core/scene_loader.h"
#include "platform/save/save_store.h"
#include "profile/save_keys.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"

namespace dustrun {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // s
constexpr int kOpponents = 8;
constexpr float kRoadHalfWidth = 6.0f;  // m

struct Lap {
    float seconds = -1.0f;    // game time from release to a whole lap, -1 when not done
    float widest = 0.0f;      // m, the farthest it strayed sideways from the route
    float dwellStart = 0.0f;  // the supervisor's dwell time right after the release
    float dwellEnd = 0.0f;
};

Lap LapOf(int index) {
    test::TestEngine env{DUSTRUN_DEFAULT_ASSETS};
    env.engine->save().SaveInt(savekey::kCurrentLevel, 2);
    env.engine->save().SaveString(savekey::kMode, "freeroam");  // the player's car stays parked
    auto scene = SceneLoader::LoadFile(*env.engine, "scenes/openmap.json", 2);
    scene->Activate();
    // Alone: the trucks that drive the circuit's lane are taken off.
    for (const char* truck : {"BoxTruck", "Tanker"}) scene->Find(truck)->SetActive(false);
    auto* circuit = scene->Find("Circuit")->Find<WaypointCircuit>();
    const Transform& slot = scene->Find("LapGrid0")->transform();
    char file[64];
    std::snprintf(file, sizeof file, "templates/opponents/opponent_%d.json", index);
    SceneObject* car =
        scene->Clone(env.engine->assets().GetTemplate(file), slot.position(), slot.rotation());
    auto* tracker = car->Find<WaypointProgressTracker>();
    tracker->cercuittofollow = circuit;  // as the level controller wires it
    for (int f = 0; f < 60; ++f) scene->RunFrame(kFrame);

    car->Find<CarController>()->drivable = true;
    car->Find<CarAIControl>()->go = true;
    auto* supervisor = car->Find<aimanager>();
    supervisor->startai();
    Lap lap;
    lap.dwellStart = supervisor->dwelltime();
    for (int f = 1; f <= 60 * 90 && lap.seconds < 0; ++f) {
        scene->RunFrame(kFrame);
        RoutePoint p = tracker->progressPoint();
        Vec3 off = car->transform().position() - p.position;
        float sideways = glm::length(off - p.direction * glm::dot(off, p.direction));
        if (f > 120) lap.widest = std::max(lap.widest, sideways);  // once it is on the route
        if (tracker->progressDistance() > circuit->Length()) lap.seconds = f * kFrame;
    }
    lap.dwellEnd = supervisor->dwelltime();
    return lap;
}

TEST(OpenMapOpponents, EachLapsCleanlyAndQuickerThanTheOneBefore) {
    std::vector<Lap> laps;
    for (int i = 0; i < kOpponents; ++i) {
        SCOPED_TRACE("opponent_" + std::to_string(i));
        laps.push_back(LapOf(i));
        const Lap& lap = laps.back();
        EXPECT_GT(lap.seconds, 0.0f) << "no lap in 90 s";
        EXPECT_EQ(lap.dwellEnd, lap.dwellStart) << "its supervisor had to put it back";
        EXPECT_LT(lap.widest, kRoadHalfWidth) << "m off the middle of the road";
        if (i > 0) {
            EXPECT_LT(lap.seconds, laps[i - 1].seconds) << "not quicker than the one before";
        }
    }
    // A race, not a procession: the slowest still laps well above a crawl.
    EXPECT_LT(laps.front().seconds, 80.0f);
}

}  // namespace
}  // namespace dustrun
