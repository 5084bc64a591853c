// The HUD's course map on the open map: one map for the mode being played, its roads framed,
// every car of the race shown, and the ring on the next trigger the player has to pass.
#include "level/course_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/minimap.h"
#include "profile/save_keys.h"
#include "support/temp_dir.h"
#include "track/lapscript.h"
#include "track/racecopmpletescript.h"
#include "track/rallyscript.h"

namespace dustrun {
namespace {

struct Level {
    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;

    explicit Level(const std::string& mode) {
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = dir.path() / "saves";
        engine = std::make_unique<Engine>(config);
        engine->save().SaveString(savekey::kMode, mode);
        engine->save().SaveInt(savekey::kCurrentLevel, 2);
        engine->scenes().LoadNow(2);
        Tick();
        scene = engine->scenes().current();
    }
    void Tick() { engine->Tick(1.0f / 60.0f); }

    // The maps being drawn: enabled, on an active object.
    std::vector<MiniMap*> ShownMaps() const {
        std::vector<MiniMap*> shown;
        std::vector<MiniMap*> all;
        for (SceneObject* root : scene->roots()) root->FindAllInChildren(all, true);
        for (MiniMap* m : all)
            if (m->enabled() && m->object().activeInScene()) shown.push_back(m);
        return shown;
    }
};

TEST(CourseMap, EachModeOfTheOpenMapShowsOneMapWithItsCars) {
    const struct {
        const char* mode;
        std::size_t roads;
        std::size_t dots;  // the player and the opponents
        bool ringed;
    } cases[] = {{"race", 1, 2, true},
                 {"lap", 1, 6, true},
                 {"rally", 1, 1, true},
                 {"freeroam", 2, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Level level(c.mode);
        level.Tick();
        std::vector<MiniMap*> maps = level.ShownMaps();
        ASSERT_EQ(maps.size(), 1u);
        const MiniMap& map = *maps[0];
        EXPECT_EQ(map.roads.size(), c.roads);
        EXPECT_EQ(map.dots.size(), c.dots);
        EXPECT_EQ(map.ringed, c.ringed);
        // Every road point lands inside the map, none squeezed onto its edge.
        for (const auto& road : map.roads)
            for (Vec2 p : road) {
                Vec2 at = map.MapPoint(p);
                ASSERT_GT(std::min(at.x, at.y), 0.0f);
                ASSERT_LT(std::max(at.x, at.y), 1.0f);
            }
    }
}

Vec2 Ground(const Scene& scene, const char* path) {
    Vec3 p = scene.Find(path)->transform().position();
    return {p.x, p.z};
}

TEST(CourseMap, TheRingMovesToTheNextCheckpointNotPassedThenTheFinish) {
    Level level("lap");
    MiniMap& map = *level.ShownMaps().at(0);
    const char* checks[] = {"LapProps/LapCheck0", "LapProps/LapCheck1", "LapProps/LapCheck2"};
    EXPECT_EQ(map.ring, Ground(*level.scene, checks[0]));
    // The finish line counts as passed from the grid onward; the checkpoints one by one.
    level.scene->Find("LapProps/LapFinish")->Find<lapscript>()->playerdone = true;
    for (int k = 0; k < 3; ++k) {
        level.Tick();
        EXPECT_EQ(map.ring, Ground(*level.scene, checks[k]));
        level.scene->Find(checks[k])->Find<lapscript>()->playerdone = true;
    }
    level.Tick();
    EXPECT_EQ(map.ring, Ground(*level.scene, "LapProps/LapFinish"));
    // A checkpoint missed earlier in the lap is where the map sends the player back to.
    level.scene->Find(checks[1])->Find<lapscript>()->playerdone = false;
    level.Tick();
    EXPECT_EQ(map.ring, Ground(*level.scene, checks[1]));
}

}  // namespace
}  // namespace dustrun
