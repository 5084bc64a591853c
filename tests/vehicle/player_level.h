#pragma once
// A driving level over the game's real car template and real Bullet: the test level and the
// player car templates next to this file are copied, with the game's templates, into a fresh
// assets folder. The profile is written to the save store as the menu would before loading.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/save/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/steering_wheel.h"
#include "profile/car_record.h"
#include "profile/save_keys.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/helpscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun::test {

struct Profile {
    int currentlevel = 2;
    std::string mode = "freeroam";
    int currentcar = 0;
    std::string conmode = "Touch";
    bool steeringassist = false;
    float steeringsens = 3.0f;
    bool reflection = false;
    std::vector<CarRecord> cars = MakeFreshCars(2);
};

class PlayerLevel {
  public:
    static constexpr float kStep = 0.02f;  // one physics step per frame

    PlayerLevel() {
        // The pedals belong to the class and outlive a level; each test starts with them up.
        CarUserControl::v = CarUserControl::b = CarUserControl::h = 0.0f;
        namespace fs = std::filesystem;
        fs::path assets = env_.dir.path() / "assets";
        fs::create_directories(assets);
        fs::copy(fs::path(DUSTRUN_DEFAULT_ASSETS) / "templates", assets / "templates",
                 fs::copy_options::recursive);
        fs::path here = fs::path(DUSTRUN_TEST_DATA).parent_path() / "vehicle";
        fs::copy_file(here / "player_test_car.json",
                      assets / "templates/cars/player_test_car.json");
        fs::copy_file(here / "player_test_car_blue.json",
                      assets / "templates/cars/player_test_car_blue.json");
        fs::create_directories(assets / "scenes");
        fs::copy_file(here / "player_test_level.json", assets / "scenes/player_test_level.json");
    }

    Engine& engine() { return *env_.engine; }
    SaveStore& save() { return env_.engine->save(); }

    void Write(const Profile& p) {
        save().SaveInt(savekey::kCurrentLevel, p.currentlevel);
        save().SaveString(savekey::kMode, p.mode);
        save().SaveInt(savekey::kCurrentCar, p.currentcar);
        save().SaveString(savekey::kConMode, p.conmode);
        save().SaveBool(savekey::kSteeringAssist, p.steeringassist);
        save().SaveFloat(savekey::kSteeringSens, p.steeringsens);
        save().SaveBool(savekey::kReflection, p.reflection);
        SaveCars(save(), p.cars);
    }

    // Loads the level under `buildIndex` and runs one step, which starts everything.
    Scene& Load(const Profile& p, int buildIndex = 2) {
        Write(p);
        return Load(buildIndex);
    }
    Scene& Load(int buildIndex = 2) {
        scene_.reset();
        scene_ = env_.LoadScene("scenes/player_test_level.json", buildIndex);
        scene_->RunFrame(kStep);
        return *scene_;
    }

    Scene& scene() { return *scene_; }
    spawnscript& spawner() { return *scene_->Find("Spawner")->Find<spawnscript>(); }
    SceneObject* car() { return spawner().spawnedcar; }
    CarController& controller() { return *car()->Find<CarController>(); }
    CarUserControl& input() { return *spawner().controller; }
    helpscript& helper() { return *spawner().helper; }
    RigidBody& body() { return *car()->Find<RigidBody>(); }
    SteeringWheel& wheel() { return *scene_->Find("Canvas/SteeringWheel")->Find<SteeringWheel>(); }
    Button& button(const std::string& name) {
        return *scene_->Find("Canvas/" + name)->Find<Button>();
    }
    SceneObject& object(const std::string& path) { return *scene_->Find(path); }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) scene_->RunFrame(kStep);
    }

    // Gives the car a velocity along its heading whose CurrentSpeed is `mph`: exactly when some
    // float velocity lands on it (band edges need that), else within a few ulps. False when not.
    bool SetSpeed(float mph) {
        Vec3 forward = car()->transform().forward();
        float ms = mph / kMphPerMetrePerSecond;
        float best = ms, bestError = 1e30f;
        for (int i = 0; i < 64; ++i) {
            body().SetVelocity(forward * ms);
            float got = controller().CurrentSpeed();
            if (got == mph) return true;
            if (std::fabs(got - mph) < bestError) {
                bestError = std::fabs(got - mph);
                best = ms;
            }
            ms = std::nextafter(ms, got < mph ? 1e9f : -1e9f);
        }
        body().SetVelocity(forward * best);
        return bestError <= 1e-5f * std::max(1.0f, mph);
    }

  private:
    TestEngine env_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace dustrun::test
