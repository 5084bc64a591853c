// The level controller's start-up applies the player's display and graphics settings.
#include <gtest/gtest.h>

#include "level/levelmanagerscript.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_world.h"
#include "platform/render/terrain.h"
#include "platform/save/save_store.h"
#include "profile/save_keys.h"
#include "support/required_refs.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// The bonus, the time scale and the fog begin at values other than the expected ones, so those
// checks fail if the controller leaves them alone.
TEST(LevelStartUp, AppliesDisplayQualityAndTerrainSettings) {
    test::TestEngine env;
    Engine& engine = *env.engine;
    SaveStore& save = engine.save();
    save.SaveFloat(savekey::kDpi, 0.5f);
    save.SaveInt(savekey::kScreenW, 1920);
    save.SaveInt(savekey::kScreenH, 1080);
    save.SaveInt(savekey::kFps, 30);
    save.SaveBool(savekey::kHideBuilding, true);
    save.SaveBool(savekey::kFog, false);
    save.SaveFloat(savekey::kObDen, 0.02f);
    save.SaveFloat(savekey::kTreeDis, 80.0f);
    save.SaveInt(savekey::kBonus, 900);  // coins of an earlier level
    // The screen has the same size as the saved one, so asking for half of it comes out as a scale
    // of exactly 0.5.
    engine.screenWidth = 1920;
    engine.screenHeight = 1080;
    engine.time().timeScale = 0.0f;

    auto scene = env.EmptyScene(2);
    // The scene asks for fog while the save turns it off; the saved choice has to win.
    scene->CreateObject("Settings")->Add<RenderSettings>()->fog = true;
    auto* terrain = scene->CreateObject("Terrain")->Add<Terrain>();
    auto* level = scene->CreateObject("Level")->Add<levelmanagerscript>();
    level->terain = terrain;
    // This has to come before the frame below, because a needed reference left empty makes the
    // component fail instead of starting.
    test::FillRequiredRefs(*level);
    test::TestEngine::Run(*scene, 1);

    EXPECT_FLOAT_EQ(engine.graphics().display.resolutionScale(), 0.5f) << "960 x 540 asked";
    EXPECT_EQ(engine.targetFrameRate, 30);
    // No quality level is saved in this test, so 1 is the value expected without one.
    EXPECT_EQ(engine.graphics().quality.GetQualityLevel(), 1);
    EXPECT_FALSE(scene->System<RenderWorld>().fog());
    EXPECT_FLOAT_EQ(terrain->detailObjectDensity, 0.02f);
    EXPECT_FLOAT_EQ(terrain->treeDistance, 80.0f);
    EXPECT_EQ(save.LoadInt(savekey::kBonus), 0);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(level->shakeDetectionThreshold, 4.0f);
    EXPECT_FLOAT_EQ(level->lowPassFilterFactor, 1.0f / 60.0f);
    EXPECT_FALSE(level->intro) << "no mode saved: no intro";
}

}  // namespace
}  // namespace dustrun
