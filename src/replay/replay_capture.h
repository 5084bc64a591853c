#pragma once
// What a level does, step by step, as a replay keeps it: the player's input and presses, every
// car's pose every kReplayKeyframeSteps steps, the player's car every kReplayTrackSteps steps,
// "Go!", the finish and the end panel's result. The recorder writes it to a file; a replay
// captures the re-simulated level the same way and compares the two.
//
// It runs as a scene system, after the physics of every step (so it sees what each step's
// driver handed to Move and where the step left the cars), plus a call before every frame.
// Nothing is allocated per step: the lists are reserved for ten minutes and grow in chunks.
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "replay/replay_file.h"

namespace dustrun {

class CarController;
class CarUserControl;
class RigidBody;
class helpscript;
class lapscript;
class levelmanagerscript;
class racecopmpletescript;
class rallyscript;

class ReplayCapture : public SceneSystem {
  public:
    explicit ReplayCapture(Scene& scene) : scene_(scene) {}

    // Starts filling `run` (its header is the caller's). With `inputs` false the player's input
    // is not kept (a replay knows it already).
    void Begin(ReplayRun& run, bool inputs);
    // Before each frame, with its real seconds: samples the player's presses since the last
    // step. False once the level's race has ended (the run is complete).
    bool BeforeFrame(float realDt);
    void Simulate(float dt) override;
    // Stops capturing; fills the result's end time.
    void Finish();

    // Finds the player's car and the opponents once they exist; true when found.
    bool FindCars();
    bool capturing() const { return run_ && !finished_; }
    bool ended() const { return ended_; }
    // Parts of the player's car, once it exists (for a replay's driver).
    CarController* playerCar() const { return car_; }
    helpscript* playerHelp() const { return help_; }
    CarUserControl* playerInput() const { return user_; }
    // Car `car`'s body as the keyframes number the cars, or null.
    RigidBody* body(int car) const {
        return car >= 0 && car < static_cast<int>(bodies_.size())
                   ? bodies_[static_cast<std::size_t>(car)].get()
                   : nullptr;
    }

  private:
    void Reserve();
    void WatchResult();

    Scene& scene_;
    ReplayRun* run_ = nullptr;
    bool inputs_ = true;
    bool finished_ = false, ended_ = false, decided_ = false;
    bool found_ = false;
    std::uint32_t step_ = 0;    // steps captured so far
    std::uint32_t drives_ = 0;  // the player's CarController::driveCount at the last step
    int resets_ = 0;            // the player's reset presses seen so far
    Ref<CarController> car_;
    Ref<helpscript> help_;
    Ref<CarUserControl> user_;
    std::vector<Ref<RigidBody>> bodies_;  // car 0 the player's, then the opponents
    std::vector<CarPose> last_;           // each car's last pose (kept once a car is gone)
    Ref<levelmanagerscript> level_;
    Ref<racecopmpletescript> raceFinish_;
    Ref<lapscript> lapFinish_;
    Ref<rallyscript> rallyFinish_;
};

}  // namespace dustrun
