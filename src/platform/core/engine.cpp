/*
 * Builds the shared services of a run from its config, then runs each frame as the scenes' tick
 * followed by the input's end of frame.
 */
#include "platform/core/engine.h"

#include "platform/core/scene.h"
#include "platform/save/save_store.h"

namespace dustrun {

Engine::Engine(const EngineConfig& config)
    : random_(config.seed),
      assets_(config.assets),
      save_(std::make_unique<SaveStore>(config.saveFolder)),
      scenes_(*this),
      headless_(config.headless) {}

// Defined here, where SaveStore is complete, because the unique_ptr member must be able to delete
// it.
Engine::~Engine() = default;

void Engine::Tick(float realDt) {
    scenes_.Tick(realDt);
    input_.EndFrame();
}

}  // namespace dustrun
