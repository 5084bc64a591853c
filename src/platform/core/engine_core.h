#pragma once
// What the object model needs from the running game: the clocks, the assets and the scene
// manager. The Engine above core (platform/engine/) derives from this and adds the services
// that stand on core (input, saves...); core only hands a reference to it back to components.
#include "platform/core/assets.h"
#include "platform/core/frame_work.h"
#include "platform/core/game_time.h"
#include "platform/core/math.h"
#include "platform/core/scene_manager.h"

namespace dustrun {

class Engine;

class EngineCore {
  public:
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    GameTime& time() { return time_; }
    // Where the last frame's time went, when a caller asked for it to be measured.
    FrameWork& frameWork() { return frameWork_; }
    AssetStore& assets() { return assets_; }
    SceneManager& scenes() { return scenes_; }
    // The game's one random sequence, seeded once, so a seeded run plays the same every time.
    Random& random() { return random_; }
    // The whole engine this core belongs to (complete only where platform/engine is included).
    Engine& engine() const { return engine_; }

  protected:
    EngineCore(Engine& engine, const std::filesystem::path& assets, std::uint64_t seed)
        : engine_(engine), assets_(assets), scenes_(*this), random_(seed) {}
    ~EngineCore() = default;

  private:
    Engine& engine_;
    GameTime time_;
    FrameWork frameWork_;
    AssetStore assets_;
    SceneManager scenes_;
    Random random_;
};

}  // namespace dustrun
