// The open map as a new profile meets it (the town shown): the rally can be won by driving its
// road, the generated town keeps off every course's road whatever the seed, and only the races
// put opponents on the map.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/waypoint_circuit.h"
#include "app/autopilot.h"
#include "citygen/an_simple_city_generator.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/save/save_store.h"
#include "profile/save_keys.h"
#include "support/temp_dir.h"
#include "track/rallyscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // s

// An engine on the game's assets with a new profile's graphics settings ("hidebuilding" false:
// the town is shown) and the menu's hand-over for `mode`.
struct OpenMap {
    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;

    OpenMap(const std::string& mode, std::uint64_t seed = 1) {
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = dir.path() / "saves";
        config.seed = seed;
        engine = std::make_unique<Engine>(config);
        SaveStore& save = engine->save();
        save.SaveBool(savekey::kHideBuilding, false);
        save.SaveBool(savekey::kHideProps, true);
        save.SaveString(savekey::kMode, mode);
        save.SaveInt(savekey::kCurrentCar, 9);  // mid-catalogue
        save.SaveInt(savekey::kCurrentLevel, 2);
        engine->scenes().LoadNow(2);
        engine->Tick(kFrame);  // the spawner, the level and the town start
        scene = engine->scenes().current();
    }
};

int ActiveOpponents(const Scene& scene) {
    int n = 0;
    for (const SceneObject* o : scene.roots()) n += o->tag == "aicar" && o->activeInScene();
    return n;
}

TEST(OpenMapCourses, OnlyTheRacesHaveOpponents) {
    const struct {
        const char* mode;
        int opponents;
    } cases[] = {{"race", 1}, {"lap", 5}, {"rally", 0}, {"freeroam", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        OpenMap map(c.mode);
        EXPECT_EQ(ActiveOpponents(*map.scene), c.opponents);
    }
}

// Closest approach, m, of the town's buildings (their solid boxes) to a route's centre line.
float TownClearance(Scene& scene, WaypointCircuit& route) {
    std::vector<Vec3> road;
    for (float d = 0.0f; d < route.Length() || road.empty(); d += 2.0f)
        road.push_back(route.GetRoutePosition(d));
    float closest = 1e9f;
    for (Transform* building : scene.Find("Town")->transform().children()) {
        auto* box = building->object().Find<BoxCollider>();
        if (!box) continue;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 s((corner & 1) ? 0.5f : -0.5f, 0.0f, (corner & 2) ? 0.5f : -0.5f);
            const Vec3 p = building->TransformPoint(box->center + s * box->size);
            for (const Vec3& r : road)
                closest = std::min(closest, glm::length(Vec2(p.x - r.x, p.z - r.z)));
        }
    }
    return closest;
}

TEST(OpenMapCourses, TheTownStandsClearOfEveryRoadForAnySeed) {
    for (std::uint64_t seed : {1u, 2u, 99u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        OpenMap map("freeroam", seed);
        auto* town = map.scene->Find("Town")->Find<AN_SimpleCityGenerator>();
        ASSERT_GT(town->builtCount(), 20);
        for (const char* name : {"Circuit", "RallyRoute"}) {
            SCOPED_TRACE(name);
            auto* route = map.scene->Find(name)->Find<WaypointCircuit>();
            // Half the widest road and a few metres; the buildings' corners overstate nothing.
            EXPECT_GT(TownClearance(*map.scene, *route), 9.0f);
        }
    }
}

TEST(OpenMapCourses, ANewProfileWinsTheRallyByDrivingTheRoad) {
    OpenMap map("rally");
    Scene& scene = *map.scene;
    auto* town = scene.Find("Town")->Find<AN_SimpleCityGenerator>();
    ASSERT_GT(town->builtCount(), 20);
    ASSERT_TRUE(town->transform().children().front()->object().activeInScene())
        << "the town must be shown, as on a new profile";

    auto* spawner = scene.FindFirst<spawnscript>();
    ASSERT_TRUE(spawner && spawner->spawnedcar);
    auto* road = scene.Find("RallyRoute")->Find<WaypointCircuit>();
    ASSERT_NE(AttachAutopilot(*spawner->spawnedcar, *road), nullptr);
    auto* finish = scene.Find("RallyProps/RallyFinish")->Find<rallyscript>();
    // The intro ends by itself, then the countdown; the limit is two minutes after "Go!".
    for (int f = 0; f < 60 * 150 && !finish->endgame; ++f) map.engine->Tick(kFrame);

    ASSERT_TRUE(finish->endgame) << "the rally was never decided";
    for (std::size_t k = 0; k < finish->checks.size(); ++k)
        EXPECT_TRUE(finish->checks[k]->playerdone) << "checkpoint " << k << " missed";
    EXPECT_TRUE(finish->victory);
    EXPECT_LT(finish->timebonus, 1.9f) << "minutes: too close to the limit to be safe";
}

}  // namespace
}  // namespace dustrun
