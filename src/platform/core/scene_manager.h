#pragma once
// Owns the running scene and switches scenes by build index at the end of a frame.
#include <memory>
#include <optional>

namespace dustrun {

class EngineCore;
class Scene;

class SceneManager {
  public:
    explicit SceneManager(EngineCore& engine);
    ~SceneManager();

    // Asks for a switch at the end of the current frame (of the next one, between frames).
    void Load(int buildIndex);
    // Loads at once; throws DataError when the scene's data is bad.
    void LoadNow(int buildIndex);
    Scene* current() const { return current_.get(); }
    int activeIndex() const;
    // Ends the current scene now (its components get OnStopRunning and OnDestroy).
    void Unload();

    // Runs one frame of the current scene, then performs a pending switch.
    void Tick(float realDt);

  private:
    EngineCore& engine_;
    std::unique_ptr<Scene> current_;
    std::optional<int> pending_;
};

}  // namespace dustrun
