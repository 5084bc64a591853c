#pragma once
// Owns the running scene and switches scenes by build index at the end of a frame.
#include <memory>
#include <optional>

namespace dustrun {

class EngineCore;
class Scene;

// Told of each scene switch and frame (the replay recorder watches every level this way). The
// hooks run on the game thread; none may switch scenes.
class SceneObserver {
  public:
    virtual ~SceneObserver() = default;
    // Before the scene of `buildIndex` is built; the old one, if any, still runs.
    virtual void SceneLoading(int buildIndex) { (void)buildIndex; }
    // The new scene is active; its first frame has not run.
    virtual void SceneStarted(Scene& scene) { (void)scene; }
    // Before a frame of the current scene, with the frame's real seconds.
    virtual void FrameStarting(Scene& scene, float realDt) { (void)scene, (void)realDt; }
    // The scene is about to be destroyed (a switch, or Unload).
    virtual void SceneEnding(Scene& scene) { (void)scene; }
};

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

    // One observer at most; null removes it. It must outlive its registration.
    void SetObserver(SceneObserver* observer) { observer_ = observer; }
    SceneObserver* observer() const { return observer_; }

  private:
    EngineCore& engine_;
    std::unique_ptr<Scene> current_;
    std::optional<int> pending_;
    SceneObserver* observer_ = nullptr;
};

}  // namespace dustrun
