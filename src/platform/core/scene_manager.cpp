#include "platform/core/scene_manager.h"

#include "platform/core/engine_core.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"

namespace dustrun {

SceneManager::SceneManager(EngineCore& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

void SceneManager::Load(int buildIndex) {
    // Always at the end of a frame: a button's handler may ask for it, and switching at once
    // would free the button while it runs.
    pending_ = buildIndex;
}

void SceneManager::LoadNow(int buildIndex) {
    // Build the new scene before the old one goes, so bad data leaves the game where it was.
    GameTime& t = engine_.time();
    if (observer_) observer_->SceneLoading(buildIndex);
    auto next = SceneLoader::Load(engine_, buildIndex);
    if (current_ && observer_) observer_->SceneEnding(*current_);
    current_.reset();
    t.time = 0.0;
    t.fixedTime = 0.0;
    t.fixedAccumulator = 0.0;
    t.timeScale = 1.0f;
    current_ = std::move(next);
    current_->Activate();
    if (observer_) observer_->SceneStarted(*current_);
}

void SceneManager::Unload() {
    if (current_ && observer_) observer_->SceneEnding(*current_);
    current_.reset();
    pending_.reset();
}

int SceneManager::activeIndex() const { return current_ ? current_->buildIndex() : -1; }

void SceneManager::Tick(float realDt) {
    if (current_) {
        if (observer_) observer_->FrameStarting(*current_, realDt);
        current_->RunFrame(realDt);
    }
    if (pending_) {
        int index = *pending_;
        pending_.reset();
        WorkTimer load(engine_.frameWork(), engine_.frameWork().loadSeconds);
        LoadNow(index);
    }
}

}  // namespace dustrun
