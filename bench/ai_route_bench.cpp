// Per-step costs of the AI: a route lookup (a linear scan of the cached distances), the
// tracker's frame update and the driver's decision. The lookup cost grows with the waypoint
// count; the ratio smooth/straight shows what the curve adds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "ai/car_ai_control.h"
#include "ai/waypoint_circuit.h"
#include "ai/waypoint_progress_tracker.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/wheel.h"
#include "vehicle/car_controller.h"

namespace dustrun {
namespace {

// A round circuit of `n` waypoints, 200 m across, built before it wakes.
EngineConfig BenchConfig() {
    // The circuit is built in code, so both folders are just paths under the system's temp
    // directory.
    EngineConfig config;
    config.assets = std::filesystem::temp_directory_path() / "dustrun-ai-bench" / "assets";
    config.saveFolder = std::filesystem::temp_directory_path() / "dustrun-ai-bench" / "saves";
    return config;
}

// Owns everything a benchmark here runs on. The scene is constructed from the engine and declared
// after it, so it is also destroyed first; keep that member order.
struct RouteScene {
    explicit RouteScene(int n, bool smooth)
        : engine(BenchConfig()), scene(std::make_unique<Scene>(engine, "bench", 2)) {
        scene->Activate();
        SceneObject* root;
        {
            // The guard's block closes before Wake, so the smooth flag and the full waypoint list
            // are in place by the time the root wakes.
            Scene::BuildGuard guard(*scene);
            root = scene->CreateObject("Circuit");
            circuit = root->Add<WaypointCircuit>();
            circuit->smoothRoute = smooth;
            for (int k = 0; k < n; ++k) {
                // Spreads the waypoints evenly over one turn: with n = 64, k = 16 gives a quarter
                // turn and the position (0, 0, 100).
                float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
                SceneObject* w = scene->CreateObject("W", &root->transform());
                w->transform().localPosition = Vec3(100 * std::cos(a), 0, 100 * std::sin(a));
                circuit->waypointList.items.push_back(w);
            }
        }
        scene->Wake(*root);
        // The result is dropped: whatever a first lookup has to set up is done here, outside the
        // timed loops.
        circuit->GetRoutePoint(0);
    }
    Engine engine;
    std::unique_ptr<Scene> scene;
    WaypointCircuit* circuit = nullptr;
};

void BM_RoutePoint(benchmark::State& state, bool smooth) {
    RouteScene r(static_cast<int>(state.range(0)), smooth);
    float length = r.circuit->Length();
    float d = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.circuit->GetRoutePoint(d));
        // Moving the distance on each time spreads the lookups over the whole lap instead of
        // repeating one spot. The circle is about 628 m round, so a lap takes roughly 1700
        // lookups.
        d += 0.37f;
        if (d > length) d -= length;
    }
}
BENCHMARK_CAPTURE(BM_RoutePoint, straight, false)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK_CAPTURE(BM_RoutePoint, smooth, true)->Arg(16)->Arg(64)->Arg(256);

void BM_TrackerUpdate(benchmark::State& state) {
    RouteScene r(64, true);
    SceneObject* car = r.scene->CreateObject("Car");
    auto* tracker = car->Add<WaypointProgressTracker>();
    tracker->cercuittofollow = r.circuit;
    // One frame before timing, so that the new component's start work stays out of the figures.
    r.scene->RunFrame(0.02f);
    float a = 0;
    for (auto _ : state) {
        // At a radius of 100 m, 0.001 rad moves the car 0.1 m along the circle. Update is then
        // called directly, so no other frame work is measured.
        a += 0.001f;
        car->transform().localPosition = Vec3(100 * std::cos(a), 0, 100 * std::sin(a));
        tracker->Update();
    }
}
BENCHMARK(BM_TrackerUpdate);

void BM_DriverDecision(benchmark::State& state) {
    RouteScene r(64, true);
    SceneObject* car = r.scene->CreateObject("Car");
    auto* controller = car->Add<CarController>();
    for (Ref<Wheel>& w : controller->m_Wheels)  // what a car template wires in
        w = r.scene->CreateObject("Wheel")->Add<Wheel>();
    auto* ai = car->Add<CarAIControl>();
    ai->m_CarController = controller;
    ai->m_Driving = true;
    ai->m_Target = r.scene->CreateObject("Target");
    // The target is 20 m to the side and 40 m ahead of the origin along z, about 27 degrees off
    // that axis. Nothing in the loop moves it or runs a frame.
    ai->m_Target->transform().localPosition = Vec3(20, 0, 40);
    r.scene->RunFrame(0.02f);
    float t = 0;
    for (auto _ : state) {
        // The clock passed to Decide advances by the same 0.02 s step as the frame above.
        t += 0.02f;
        benchmark::DoNotOptimize(ai->Decide(t));
    }
}
BENCHMARK(BM_DriverDecision);

}  // namespace
}  // namespace dustrun
