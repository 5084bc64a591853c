// The player's car on the open map and the drift map, driven with the keyboard: sliding on the
// asphalt circuit, the dirt loop, the gravel track and the drift pad smokes, screeches and lays
// skid marks without throwing dirt; the same slide on the grass throws dirt and does none of
// that. The car stands on the roads, 4 cm over the grass.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"
#include "platform/save/save_store.h"
#include "profile/save_keys.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"
#include "vehicle/wheel_effects.h"

namespace dustrun {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // s

struct Slide {
    bool roadeffect = false;  // at the end of the run-up
    int smoke = 0;            // tyre-smoke particles during the slide
    int dirt = 0;             // dirt particles during the slide
    int sparks = 0;           // during the whole run: the body never touches the road
    bool screeched = false;   // a wheel's skid sound played
    bool trail = false;       // a skid mark was being laid
    Vec3 trailColor{0.0f};    // RGB 0..1 of the last mark laid
    float restHeight = 0.0f;  // m, the car's height standing before the run-up
};

struct Level {
    test::TestEngine env{DUSTRUN_DEFAULT_ASSETS};
    std::unique_ptr<Scene> scene;
    SceneObject* car = nullptr;

    Level(int index, const char* file, const char* mode, int carIndex) {
        SaveStore& save = env.engine->save();
        save.SaveInt(savekey::kCurrentLevel, index);
        save.SaveString(savekey::kMode, mode);
        save.SaveInt(savekey::kCurrentCar, carIndex);
        save.SaveString(savekey::kConMode, "Touch");
        save.SaveFloat(savekey::kSteeringSens, 3.0f);
        scene = SceneLoader::LoadFile(*env.engine, file, index);
        scene->Activate();
        Run(120);  // free roam's car is released a moment after the start
        car = scene->Find("PlayerCar");
    }
    void Run(int frames) {
        for (int f = 0; f < frames; ++f) scene->RunFrame(kFrame);
    }
    void Keys(bool throttle, bool handbrake, bool right) {
        env.engine->input().SetKey("w", throttle);
        env.engine->input().SetKey("space", handbrake);
        env.engine->input().SetKey("d", right);
    }

    // Stands the car at (x, z) heading `yaw`, runs up for 5 s or to 31 mph (a quick car would
    // slide off the narrower roads), then slides with the handbrake on and full right lock for
    // 1.5 s.
    Slide SlideAt(float x, float z, float yaw) {
        Keys(false, false, false);
        auto* body = car->Find<RigidBody>();
        body->Teleport(Vec3(x, 0.4f, z), glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)));
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
        Run(60);
        Slide s;
        s.restHeight = car->transform().position().y;
        auto* smoke = scene->Find("PlayerCar/TyreSmoke")->Find<ParticleEmitter>();
        auto* dirt = scene->Find("PlayerCar/Ground/DirtThrow")->Find<ParticleEmitter>();
        auto* sparks = scene->Find("PlayerCar/SparkVolume/Sparks")->Find<ParticleEmitter>();
        int sparks0 = sparks->emittedCount();
        Keys(true, false, false);
        auto* controller = car->Find<CarController>();
        for (int f = 0; f < 300 && controller->CurrentSpeed() < 31.0f; ++f) Run(1);
        s.roadeffect = controller->roadeffect;
        int smoke0 = smoke->emittedCount(), dirt0 = dirt->emittedCount();
        Keys(true, true, true);
        for (int f = 0; f < 90; ++f) {
            Run(1);
            for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
                SceneObject* wheel = scene->Find(std::string("PlayerCar/") + w);
                auto* fx = wheel->Find<WheelEffects>();
                s.screeched |= fx->PlayingAudio() && wheel->Find<AudioSource>()->isPlaying();
                s.trail |= fx->skidTrail() != nullptr;
                if (fx->skidTrail()) s.trailColor = fx->skidTrail()->Find<TrailRenderer>()->color;
            }
        }
        s.smoke = smoke->emittedCount() - smoke0;
        s.dirt = dirt->emittedCount() - dirt0;
        s.sparks = sparks->emittedCount() - sparks0;
        Keys(false, false, false);
        Run(2);  // the releases reach the shared inputs, which outlive the scene
        return s;
    }
};

// On a road a slide smokes, screeches and lays a trail; on terrain it throws dirt instead.
void ExpectSurface(const Slide& s, bool road) {
    EXPECT_EQ(s.sparks, 0);
    EXPECT_EQ(s.roadeffect, road);
    EXPECT_EQ(s.screeched, road);
    EXPECT_EQ(s.trail, road);
    if (road) {
        EXPECT_GT(s.smoke, 20);
        EXPECT_EQ(s.dirt, 0);
    } else {
        EXPECT_EQ(s.smoke, 0);
        EXPECT_GT(s.dirt, 40);
    }
}

// The big truck and a low sports car, which roll and pitch differently in a slide.
class OpenMapSurface : public testing::TestWithParam<int> {};

TEST_P(OpenMapSurface, RoadsSmokeAndGrassThrowsDirt) {
    Level level(2, "scenes/openmap.json", "freeroam", GetParam());
    ASSERT_NE(level.car, nullptr);
    struct Place {
        const char* name;
        float x, z, yaw;
        bool road;
        bool loose = false;  // its marks are ruts of its own colour, not black rubber
    } places[] = {
        {"asphalt circuit, start straight", -190.0f, -20.0f, 0.0f, true},
        {"dirt loop, west side", -305.0f, -120.0f, 0.0f, true, true},
        {"grass in the infield", -150.0f, -20.0f, 0.0f, false},
        {"gravel track", -225.0f, -81.0f, -90.0f, true, true},
        // Inside the big volume that shows the truck stop: it stands clear of the ground.
        {"grass by the truck stop", -245.0f, 55.0f, 0.0f, false},
    };
    float roadHeight = 0.0f, grassHeight = 0.0f;
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        Slide s = level.SlideAt(p.x, p.z, p.yaw);
        ExpectSurface(s, p.road);
        if (p.road) {
            EXPECT_EQ(s.trailColor.x > 0.15f, p.loose) << s.trailColor.x;
        }
        (p.road ? roadHeight : grassHeight) = s.restHeight;
    }
    EXPECT_NEAR(roadHeight - grassHeight, 0.04f, 0.005f);
}

TEST_P(OpenMapSurface, DriftPadSmokesAndTheApronThrowsDirt) {
    Level level(4, "scenes/driftmap.json", "drift", GetParam());
    ASSERT_NE(level.car, nullptr);
    {
        SCOPED_TRACE("pad");
        ExpectSurface(level.SlideAt(-40.0f, 40.0f, 90.0f), true);
    }
    SCOPED_TRACE("apron");
    ExpectSurface(level.SlideAt(-95.0f, -60.0f, 0.0f), false);
}

INSTANTIATE_TEST_SUITE_P(Cars, OpenMapSurface, testing::Values(9, 14));

}  // namespace
}  // namespace dustrun
