// The cost of the vehicle controller per physics step: Move alone, and Move plus the frame that
// steps the wheels and the world, for one car and for a field of eight.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "vehicle/car_controller.h"

namespace dustrun {
namespace {

class Track {
  public:
    explicit Track(int cars) : count_(cars) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dustrun-vehicle-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) saves_ = pattern;
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = saves_;
        engine_ = std::make_unique<Engine>(config);
        Build();
    }
    // A fresh scene with the cars settled and under way.
    void Build() {
        cars_.clear();
        scene_.reset();
        scene_ = std::make_unique<Scene>(*engine_, "bench", 1);
        scene_->Activate();
        SceneObject* ground = scene_->CreateObject("Ground");
        ground->transform().localPosition = Vec3(0, -0.5f, 0);
        ground->Add<BoxCollider>()->size = Vec3(2000, 1, 2000);
        const Template& car = engine_->assets().GetTemplate("templates/cars/testcar.json");
        for (int i = 0; i < count_; ++i) {
            SceneObject* o =
                scene_->Clone(car, Vec3(6.0f * static_cast<float>(i), 0, -900), Quat(1, 0, 0, 0));
            cars_.push_back(o->Find<CarController>());
        }
        for (int i = 0; i < 100; ++i) Step();
    }
    ~Track() {
        scene_.reset();
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(saves_, ec);
    }
    void MoveAll() {
        for (CarController* c : cars_) c->Move(8, 1, 0, 0);
    }
    void Step() {
        MoveAll();
        scene_->RunFrame(0.02f);
    }

  private:
    int count_;
    std::filesystem::path saves_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Scene> scene_;
    std::vector<CarController*> cars_;
};

void BM_VehicleMove(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    for (auto _ : state) track.MoveAll();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VehicleMove)->Arg(1)->Arg(8);

void BM_VehiclePhysicsStep(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    int steps = 0;
    for (auto _ : state) {
        track.Step();
        // Start over well before the cars reach the end of the ground.
        if (++steps == 1000) {
            state.PauseTiming();
            track.Build();
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VehiclePhysicsStep)->Arg(1)->Arg(8);

}  // namespace
}  // namespace dustrun
