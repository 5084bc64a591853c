// One physics step on the open map with the player's car and five AI opponents driving: the
// whole step, and the share of its parts (route trackers, AI drivers, supervisors, the player's
// input and Move, and the physics world with the wheels and Bullet).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/aimanager.h"
#include "ai/car_ai_control.h"
#include "ai/look_rotation.h"
#include "ai/waypoint_circuit.h"
#include "ai/waypoint_progress_tracker.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/save/save_store.h"
#include "vehicle/car_user_control.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

constexpr int kOpponents = 5;

struct OpenMap {
    std::filesystem::path saves = std::filesystem::temp_directory_path() / "dustrun-bench-openmap";
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    std::vector<WaypointProgressTracker*> trackers;
    std::vector<CarAIControl*> drivers;
    std::vector<aimanager*> supervisors;
    CarUserControl* player = nullptr;

    bool Build() {
        std::filesystem::remove_all(saves);
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = saves;
        engine = std::make_unique<Engine>(config);
        SaveStore& store = engine->save();
        store.SaveString("mode", "drift");  // the car is drivable at once
        store.SaveInt("currentcar", 3);
        store.SaveInt("currentlevel", 2);
        engine->scenes().LoadNow(2);
        scene = engine->scenes().current();
        engine->Tick(0.02f);
        auto* spawner = scene->FindObjectOfType<spawnscript>();
        auto* circuit = scene->FindObjectOfType<WaypointCircuit>();
        if (!spawner || !spawner->spawnedcar || !circuit) return false;
        player = spawner->spawnedcar->GetComponent<CarUserControl>();
        spawner->accelrate();  // the throttle button held down
        for (int i = 0; i < kOpponents; ++i) {
            const Template& t = engine->assets().GetTemplate("@templates/opponents/opponent_" +
                                                             std::to_string(i) + ".json");
            RoutePoint p = circuit->GetRoutePoint(20.0f + 15.0f * static_cast<float>(i));
            Quat facing = LookRotation(p.direction);
            SceneObject* car = scene->Instantiate(t, p.position + Vec3(0, 1, 0), facing);
            auto* tracker = car->GetComponentInChildren<WaypointProgressTracker>();
            auto* driver = car->GetComponentInChildren<CarAIControl>();
            auto* supervisor = car->GetComponentInChildren<aimanager>();
            if (!tracker || !driver || !supervisor) return false;
            tracker->cercuittofollow = circuit;
            driver->go = true;
            trackers.push_back(tracker);
            drivers.push_back(driver);
            supervisors.push_back(supervisor);
        }
        for (int i = 0; i < 250; ++i) engine->Tick(0.02f);  // 5 s: everyone up to speed
        return true;
    }
    ~OpenMap() {
        engine.reset();
        std::filesystem::remove_all(saves);
    }
};

// A frame of exactly one physics step, as the game runs at 50 frames per second.
void BM_OpenMapStep(benchmark::State& state) {
    OpenMap map;
    if (!map.Build()) {
        state.SkipWithError("the open map lacks its spawner, circuit or opponents");
        return;
    }
    for (auto _ : state) map.engine->Tick(0.02f);
}
BENCHMARK(BM_OpenMapStep)->Unit(benchmark::kMicrosecond);

// The same work taken apart: each part is timed on its own and reported as its share.
void BM_OpenMapStepParts(benchmark::State& state) {
    OpenMap map;
    if (!map.Build()) {
        state.SkipWithError("the open map lacks its spawner, circuit or opponents");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double trackers = 0, drivers = 0, supervisors = 0, player = 0, physics = 0;
    PhysicsWorld& world = map.scene->System<PhysicsWorld>();
    GameTime& time = map.engine->time();
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (auto* t : map.trackers) t->Update();
        auto t1 = Clock::now();
        time.inFixedStep = true;
        for (auto* d : map.drivers) d->FixedUpdate();
        auto t2 = Clock::now();
        for (auto* s : map.supervisors) s->FixedUpdate();
        auto t3 = Clock::now();
        if (map.player) map.player->FixedUpdate();
        auto t4 = Clock::now();
        world.PhysicsStep(0.02f);
        time.inFixedStep = false;
        auto t5 = Clock::now();
        auto us = [](auto a, auto b) {
            return std::chrono::duration<double, std::micro>(b - a).count();
        };
        trackers += us(t0, t1);
        drivers += us(t1, t2);
        supervisors += us(t2, t3);
        player += us(t3, t4);
        physics += us(t4, t5);
    }
    double total = trackers + drivers + supervisors + player + physics;
    state.counters["trackers_%"] = 100 * trackers / total;
    state.counters["ai_drivers_%"] = 100 * drivers / total;
    state.counters["supervisors_%"] = 100 * supervisors / total;
    state.counters["player_%"] = 100 * player / total;
    state.counters["physics_%"] = 100 * physics / total;
    state.counters["step_us"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenMapStepParts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dustrun
