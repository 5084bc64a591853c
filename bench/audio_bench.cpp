// Sound: the start-up cost of synthesising the clip library (each clip alone, and all of them in
// parallel as the game does at start), and the mixer's cost per second of output with a race's
// worth of voices.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/mixer.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace dustrun {
namespace {

void BM_SynthesizeClip(benchmark::State& state) {
    std::string_view name = ClipLibrary::Names()[state.range(0)];
    state.SetLabel(std::string(name));
    for (auto _ : state) {
        AudioClip clip = ClipLibrary::Synthesize(name);
        benchmark::DoNotOptimize(clip.samples.data());
    }
}
BENCHMARK(BM_SynthesizeClip)->DenseRange(0, 12)->Unit(benchmark::kMillisecond);

// Every clip, one thread per clip: the wall-clock time the game waits at start.
void BM_SynthesizeAllParallel(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::thread> workers;
        std::vector<AudioClip> made(ClipLibrary::Names().size());
        for (std::size_t i = 0; i < made.size(); ++i)
            workers.emplace_back(
                [&made, i] { made[i] = ClipLibrary::Synthesize(ClipLibrary::Names()[i]); });
        for (auto& w : workers) w.join();
        benchmark::DoNotOptimize(made.data());
    }
}
BENCHMARK(BM_SynthesizeAllParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

// One second of 48 kHz stereo output with `range` looping voices at varied pitch.
void BM_MixOneSecond(benchmark::State& state) {
    const AudioClip* clip = ClipLibrary::Get("engine_low_accel");
    Mixer mixer;
    MixState& s = mixer.state();
    for (int i = 0; i < state.range(0); ++i) {
        VoiceParams& p = s.voices[i];
        p.clip = clip;
        p.id = static_cast<std::uint64_t>(i + 1);
        p.gainLeft = p.gainRight = 0.1f;
        p.rate = 0.7f + 0.1f * static_cast<float>(i % 9);
        p.loop = true;
    }
    mixer.Publish();
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        for (int k = 0; k < 47; ++k) mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixOneSecond)->Arg(4)->Arg(24)->Arg(64)->Unit(benchmark::kMillisecond);

// The game thread's sound work of one headless frame: hand `range` positioned, looping sources to
// the mixer and mix the frame's 800 samples on the frame clock.
void BM_AudioEndFrame(benchmark::State& state) {
    EngineConfig config;
    config.assets = std::filesystem::temp_directory_path();
    config.saveFolder = std::filesystem::temp_directory_path() / "dustrun-bench-saves";
    Engine engine(config);
    Scene scene(engine, "bench", 1);
    scene.Activate();
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = scene.CreateObject("car")->Add<AudioSource>();
        s->transform().SetPosition(Vec3(static_cast<float>(i) * 4.0f, 0.0f, 20.0f));
        s->clip = std::string(ClipLibrary::Names()[5 + i % 4]);  // the engine loops
        s->loop = true;
        s->spatialBlend = 1.0f;
        s->pitch = 1.0f + 0.1f * static_cast<float>(i % 7);
        s->Play();
    }
    scene.RunFrame(1.0f / 60.0f);
    for (auto _ : state) engine.audio().EndFrame(&scene, 1.0f / 60.0f);
}
BENCHMARK(BM_AudioEndFrame)->Arg(4)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dustrun
