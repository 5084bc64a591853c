// One engine frame over many live components: the cost of the frame loop itself (start queue,
// fixed steps, per-frame dispatch, routines, destroys) without physics or rendering.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace dustrun {
namespace {

class Ticker : public Component {
  public:
    float value = 0.0f;
    void PhysicsStep() override { value += 1.0f; }
    void Update() override { value *= 0.5f; }
};

const TypeInfo& TickerType() {
    static const TypeInfo& type = []() -> const TypeInfo& {
        TypeRegistry::Global().AddComponentType<Ticker>("BenchTicker");
        return TypeRegistry::Global().Get<Ticker>();
    }();
    return type;
}

void BM_FrameOverComponents(benchmark::State& state) {
    EngineConfig config;
    config.assets = std::filesystem::temp_directory_path();
    config.saveFolder = std::filesystem::temp_directory_path() / "dustrun-bench-saves";
    Engine engine(config);
    Scene scene(engine, "bench", 1);
    scene.Activate();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; i += 10) {
        SceneObject* o = scene.CreateObject("o");
        for (int j = 0; j < 10; ++j) o->Add(TickerType());
    }
    scene.RunFrame(0.02f);                       // runs the Starts
    for (auto _ : state) scene.RunFrame(0.02f);  // one physics step and one frame each
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOverComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dustrun
