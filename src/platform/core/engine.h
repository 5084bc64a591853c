#pragma once
// Everything a running game shares across scenes: clocks, randomness, input, the save store,
// the assets and the scene manager. Components reach it through Component::engine().
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/assets.h"
#include "platform/core/datetime.h"
#include "platform/core/game_time.h"
#include "platform/core/math.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_state.h"

namespace dustrun {

class SaveStore;

struct EngineConfig {
    std::filesystem::path assets;
    std::filesystem::path saveFolder;
    std::uint64_t seed = 1;
    bool headless = true;
};

class Engine {
  public:
    explicit Engine(const EngineConfig& config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    GameTime& time() { return time_; }
    Random& random() { return random_; }
    LocalClock& localClock() { return localClock_; }
    InputState& input() { return input_; }
    AssetStore& assets() { return assets_; }
    SaveStore& save() { return *save_; }
    SceneManager& scenes() { return scenes_; }
    bool headless() const { return headless_; }

    // Display size in pixels (the window's, or a fixed size when headless).
    int screenWidth = 1280;
    int screenHeight = 720;
    int targetFrameRate = 60;

    // One frame of `realDt` real seconds on the current scene, then any scene switch.
    void Tick(float realDt);

  private:
    GameTime time_;
    Random random_;
    LocalClock localClock_;
    InputState input_;
    AssetStore assets_;
    std::unique_ptr<SaveStore> save_;
    SceneManager scenes_;
    bool headless_;
};

}  // namespace dustrun
