/*
 * Drives the spawned car across the open map through the spawner's own control calls and prints
 * its path, its speed and the helper's check position for 14 simulated seconds. It asserts
 * nothing, so the printed trace is the result.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "platform/core/scene_loader.h"
#include "platform/physics/rigid_body.h"
#include "platform/save/save_store.h"
#include "profile/save_keys.h"
#include "support/test_engine.h"
#include "track/helpscript.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/spawnscript.h"
namespace dustrun {
namespace {
TEST(Probe, Water) {
    test::TestEngine env{DUSTRUN_DEFAULT_ASSETS};
    auto& s = env.engine->save();
    s.SaveInt(savekey::kCurrentLevel, 2);
    s.SaveString(savekey::kMode, "drift");
    s.SaveInt(savekey::kCurrentCar, 0);
    s.SaveString(savekey::kConMode, "Touch");
    s.SaveFloat(savekey::kSteeringSens, 3.0f);
    auto scene = SceneLoader::LoadFile(*env.engine, "scenes/openmap.json", 2);
    scene->Activate();
    for (int f = 0; f < 60; ++f) scene->RunFrame(1.0f / 60);
    auto* sp = scene->Find("Spawner")->GetComponent<spawnscript>();
    sp->accelrate();
    // Starts at 1 because the 60 frames above have already taken one second.
    float t = 1;
    bool turned = false;
    for (int f = 0; f < 60 * 14; ++f) {
        scene->RunFrame(1.0f / 60); t += 1.0f / 60;
        Vec3 p = sp->spawnedcar->transform().position();
        // The flag keeps the turn to a single call, made on the first frame with z above -5.
        if (!turned && p.z > -5) { sp->lturn(); turned = true; std::printf("turn at %.2f\n", t); }
        // Every 15th frame is a quarter of a second, which gives 56 lines.
        if (f % 15 == 0) std::printf("t %.2f p %.1f %.1f %.1f v %.1f check %.1f %.1f\n", t, p.x, p.y, p.z, sp->spawnedcar->GetComponent<CarController>()->CurrentSpeed(), sp->helper->checkposition.x, sp->helper->checkposition.z);
    }
}
}  // namespace
}  // namespace dustrun
