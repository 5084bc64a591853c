#include "platform/engine/engine.h"

#include "platform/audio/audio_engine.h"
#include "platform/core/scene.h"
#include "platform/save/save_store.h"

namespace dustrun {

Engine::Engine(const EngineConfig& config)
    : EngineCore(*this, config.assets),
      random_(config.seed),
      save_(std::make_unique<SaveStore>(config.saveFolder)),
      audio_(std::make_unique<AudioEngine>()),
      headless_(config.headless) {}

Engine::~Engine() {
    // The scene goes first: its components' OnDestroy may still use input or the save store.
    scenes().Unload();
}

void Engine::Tick(float realDt) {
    scenes().Tick(realDt);
    audio_->EndFrame(scenes().current(), realDt);
    input_.EndFrame();
}

}  // namespace dustrun
