#pragma once
// The real open map (scene 2) loaded headless, with the player's car holding the throttle and
// AI opponents driving the circuit, or with no car at all.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/aimanager.h"
#include "ai/aispawner.h"
#include "ai/car_ai_control.h"
#include "ai/look_rotation.h"
#include "ai/waypoint_circuit.h"
#include "ai/waypoint_progress_tracker.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/save/save_store.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/spawnscript.h"

namespace dustrun::bench {

struct OpenMap {
    // Of this process alone: two suites running at once would empty each other's profile.
    std::filesystem::path saves = std::filesystem::temp_directory_path() /
                                  ("dustrun-bench-openmap-" + std::to_string(getpid()));
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    std::vector<WaypointProgressTracker*> trackers;
    std::vector<CarAIControl*> drivers;
    std::vector<aimanager*> supervisors;
    CarUserControl* player = nullptr;

    bool headless = true;
    std::function<void(SaveStore&)> settings;  // more profile keys, written before the map loads

    // With `withCars` false the spawner never starts: the map alone, nothing driving.
    bool Build(int opponents, bool withCars = true, std::uint64_t seed = 1) {
        std::filesystem::remove_all(saves);
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = saves;
        config.seed = seed;
        config.headless = headless;
        engine = std::make_unique<Engine>(config);
        SaveStore& store = engine->save();
        store.SaveString("mode", "drift");  // the car is drivable at once
        store.SaveInt("currentcar", 3);
        store.SaveInt("currentlevel", 2);
        if (settings) settings(store);
        engine->scenes().LoadNow(2);
        scene = engine->scenes().current();
        auto* spawner = scene->FindFirst<spawnscript>();
        if (!spawner) return false;
        if (!withCars) {
            spawner->object().SetActive(false);
            if (auto* ai = scene->FindFirst<aispawner>()) ai->object().SetActive(false);
            for (int i = 0; i < 250; ++i) engine->Tick(0.02f);
            return true;
        }
        engine->Tick(0.02f);
        auto* circuit = scene->FindFirst<WaypointCircuit>();
        if (!spawner->spawnedcar || !circuit) return false;
        player = spawner->spawnedcar->Find<CarUserControl>();
        spawner->accelrate();  // the throttle button held down
        for (int i = 0; i < opponents; ++i) {
            const Template& t = engine->assets().GetTemplate("@templates/opponents/opponent_" +
                                                             std::to_string(i % 8) + ".json");
            RoutePoint p = circuit->GetRoutePoint(20.0f + 15.0f * static_cast<float>(i));
            Quat facing = LookRotation(p.direction);
            SceneObject* car = scene->Clone(t, p.position + Vec3(0, 1, 0), facing);
            auto* tracker = car->FindInChildren<WaypointProgressTracker>();
            auto* driver = car->FindInChildren<CarAIControl>();
            auto* supervisor = car->FindInChildren<aimanager>();
            if (!tracker || !driver || !supervisor) return false;
            tracker->cercuittofollow = circuit;
            driver->go = true;
            // As the race start does: until then Move does nothing and the car stands.
            if (auto* controller = car->FindInChildren<CarController>())
                controller->drivable = true;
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

// One physics step of the map run by hand, part by part in the frame's order, with the time of
// each part added up in microseconds.
struct StepSplit {
    double trackers = 0, drivers = 0, supervisors = 0, player = 0, physics = 0;
    long steps = 0;

    double total() const { return trackers + drivers + supervisors + player + physics; }

    void Measure(OpenMap& map) {
        using Clock = std::chrono::steady_clock;
        auto us = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::micro>(b - a).count();
        };
        GameTime& time = map.engine->time();
        auto t0 = Clock::now();
        for (auto* t : map.trackers) t->Update();
        auto t1 = Clock::now();
        time.inFixedStep = true;
        for (auto* d : map.drivers) d->PhysicsStep();
        auto t2 = Clock::now();
        for (auto* s : map.supervisors) s->PhysicsStep();
        auto t3 = Clock::now();
        if (map.player) map.player->PhysicsStep();
        auto t4 = Clock::now();
        map.scene->System<PhysicsWorld>().Simulate(0.02f);
        time.inFixedStep = false;
        auto t5 = Clock::now();
        trackers += us(t0, t1);
        drivers += us(t1, t2);
        supervisors += us(t2, t3);
        player += us(t3, t4);
        physics += us(t4, t5);
        ++steps;
    }
};

}  // namespace dustrun::bench
