// Frames of the open map at 1280 x 720 in a real window, with the player's car and five AI
// opponents driving, one benchmark per quality level. Each frame is split into simulation (the
// engine's frame: physics, components, particles), culling (what the renderer chooses to draw),
// draw submission (issuing GL calls) and the rest until the image is finished (glFinish: with
// a software renderer that is where the pixels are made). Counters are milliseconds per frame;
// fps is what the whole frame allows; draws, triangles per pass (terrain, scene meshes,
// decoration, shadow map) and what was drawn (meshes, trees, detail objects) are the last
// frame's. Skipped without a display (run under
// scripts/with-display.sh).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_work.h"
#include "desktop/desktop_runner.h"
#include "desktop/gl_window.h"
#include "desktop/scene_renderer.h"
#include "openmap_fixture.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"

namespace dustrun {
namespace {

using Clock = std::chrono::steady_clock;

struct RenderedOpenMap {
    bench::OpenMap map;
    GlWindow window;
    SceneRenderer renderer;
    Engine* engine = nullptr;

    bool Build(std::string& error) {
        map.saves = std::filesystem::temp_directory_path() /
                    ("dustrun-bench-openmap-render-" + std::to_string(getpid()));
        map.headless = false;
        map.settings = [](SaveStore& store) {
            for (auto [key, value] : {std::pair{"fog", true}, {"terref", true}})
                store.SaveBool(key, value);
            store.SaveFloat("obden", 0.08f);
            store.SaveFloat("treedis", 130.0f);
        };
        if (!map.Build(5)) {
            error = "no player car, circuit or opponent AI";
            return false;
        }
        engine = map.engine.get();
        if (!window.Open(1280, 720, false, error)) return false;
        if (!renderer.Init(GlslDialect::Core330, error)) return false;
        for (int i = 0; i < bench::Work(120, 2); ++i) Frame();  // 2 s: caches warm
        return true;
    }

    void Frame() {
        engine->Tick(1.0f / 60.0f);
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        renderer.Draw(engine->scenes().current(), w, h, engine->graphics());
        glFinish();
    }
};

void BM_OpenMapFrame(benchmark::State& state) {
    if (!DesktopDisplayAvailable()) {
        state.SkipWithError("no display (run under scripts/with-display.sh)");
        return;
    }
    RenderedOpenMap map;
    std::string error;
    if (!map.Build(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    map.engine->graphics().quality.SetQualityLevel(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) map.Frame();
    double simulation = 0, culling = 0, submission = 0, finish = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        map.engine->Tick(1.0f / 60.0f);
        auto t1 = Clock::now();
        map.renderer.Draw(map.engine->scenes().current(), 1280, 720, map.engine->graphics());
        auto t2 = Clock::now();
        glFinish();
        auto t3 = Clock::now();
        simulation += std::chrono::duration<double>(t1 - t0).count();
        culling += map.renderer.stats().cullSeconds;
        submission += map.renderer.stats().submitSeconds;
        finish += std::chrono::duration<double>(t3 - t2).count();
    }
    double n = static_cast<double>(state.iterations());
    double total = simulation + culling + submission + finish;
    state.counters["sim_ms"] = 1000.0 * simulation / n;
    state.counters["cull_ms"] = 1000.0 * culling / n;
    state.counters["submit_ms"] = 1000.0 * submission / n;
    state.counters["gpu_ms"] = 1000.0 * finish / n;
    state.counters["fps"] = n / total;
    const RenderStats& st = map.renderer.stats();
    state.counters["draws"] = st.drawCalls;
    state.counters["tri_terrain"] = st.terrainTriangles;
    state.counters["tri_obj"] = st.objectTriangles;
    state.counters["tri_decor"] = st.decorationTriangles;
    state.counters["tri_shadow"] = st.shadowTriangles;
    state.counters["trees"] = st.trees;
    state.counters["details"] = st.details;
    state.counters["meshes"] = st.meshes;
    state.SetLabel(map.engine->graphics().quality.current().name);
}
BENCHMARK(BM_OpenMapFrame)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::Seconds(2.0));

}  // namespace
}  // namespace dustrun
