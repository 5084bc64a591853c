// The menu's physics step: the showroom platform and the spectrum bars move by the step's time,
// whatever the frame rate; silent bars stay out of sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "menu/mainmenuescript.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/save/save_store.h"
#include "profile/save_keys.h"
#include "support/required_refs.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

TEST(MenuShowroom, PlatformTurnsAtItsRateAndBarsSmoothByTheStepAtAnyFrameRate) {
    for (float fps : {60.0f, 30.0f, 50.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        test::TestEngine env;
        env.engine->save().SaveBool(savekey::kBgm, false);  // silent: every bar aims at -50
        auto scene = env.EmptyScene(0);
        SceneObject* menu = scene->CreateObject("Menu");
        menu->Add<AudioSource>();
        auto* script = menu->Add<mainmenuescript>();
        auto* platform = scene->CreateObject("Platform")->Add<RigidBody>();
        platform->isKinematic = true;
        platform->useGravity = false;
        script->platform = platform;
        SceneObject* bar = scene->CreateObject("Bar");
        script->vizulizars = {bar};
        test::FillRequiredRefs(*script);

        const float frame = 1.0f / fps;
        test::TestEngine::Run(*scene, 1, frame);
        // Steps before the first frame's start-up ran did not see the spin yet.
        const long before = scene->time().fixedStepCount;
        const Quat start = platform->transform().localRotation;
        const float startBar = bar->transform().localScale.y;
        // Each step closes 0.02 s x 20 = 0.4 of the bar's gap to its target.
        while (scene->time().fixedStepCount - before < 3) scene->RunFrame(frame);
        const long barSteps = scene->time().fixedStepCount - before;
        EXPECT_NEAR(bar->transform().localScale.y,
                    -50.0f + (startBar + 50.0f) * std::pow(0.6f, static_cast<float>(barSteps)),
                    1e-3f);

        for (int i = 0; i < static_cast<int>(fps); ++i) scene->RunFrame(frame);  // a second more
        const long steps = scene->time().fixedStepCount - before;
        ASSERT_GE(steps, 50);
        const Quat turn = platform->transform().localRotation * glm::inverse(start);
        const float angle = 2.0f * std::atan2(turn.y, turn.w);  // rad about +y
        EXPECT_NEAR(angle, 0.7f * 0.02f * static_cast<float>(steps), 1e-3f);
    }
}

// Quiet music aims every bar below zero height; in the shipped showroom such a bar must sink
// under the ground rather than lie on it as a flat slab (a dashed arc seen far off).
TEST(MenuShowroom, SilentBarsSinkUnderTheGround) {
    test::TestEngine env(DUSTRUN_DEFAULT_ASSETS);
    env.engine->save().SaveBool(savekey::kBgm, false);
    auto scene = env.LoadScene("scenes/menu.json", 0);
    test::TestEngine::Run(*scene, 120);
    auto* menu = scene->FindFirst<mainmenuescript>();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->vizulizars.empty());
    SceneObject* ground = scene->Find("Ground");
    ASSERT_NE(ground, nullptr);
    const float groundY = ground->transform().position().y;  // m
    for (SceneObject* bar : menu->vizulizars) {
        ASSERT_LT(bar->transform().localScale.y, 0.0f) << bar->name << " is silent";
        SceneObject* column = bar->FindChild("Column");
        ASSERT_NE(column, nullptr);
        float top = -1e9f;  // m, the highest face of the column's unit box
        for (float y : {-0.5f, 0.5f})
            top = std::max(top, column->transform().TransformPoint(Vec3(0.0f, y, 0.0f)).y);
        EXPECT_LT(top, groundY - 0.01f) << bar->name;
    }
}

}  // namespace
}  // namespace dustrun
