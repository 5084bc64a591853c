// The field gets no weaker as the player wins: the level gives the opponents more torque and top
// speed with every win, and after a fixed time of racing the leading opponent has passed at
// least as many checkpoints as with fewer wins. The trucks are taken off and the player's car is
// parked off the road, so what is measured is the opponents' own driving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/aimanager.h"
#include "level/levelmanagerscript.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/save/save_store.h"
#include "profile/save_keys.h"
#include "support/temp_dir.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

constexpr double kRaceSeconds = 45.0;  // game time after "Go!"; the quickest lap is about 47 s
constexpr int kWins[] = {0, 7, 14, 21, 35, 49, 100, 250};

// Checkpoints the leading opponent has driven through (every pass, over every lap) in
// kRaceSeconds of racing with `wins` race wins.
int LeaderProgress(const std::string& mode, int wins) {
    test::TempDir dir;
    EngineConfig config;
    config.assets = DUSTRUN_DEFAULT_ASSETS;
    config.saveFolder = dir.path();
    config.seed = 1;
    Engine engine(config);
    engine.save().SaveString(savekey::kMode, mode);
    engine.save().SaveInt(savekey::kRaceWins, wins);
    engine.save().SaveInt(savekey::kCurrentLevel, 2);
    engine.scenes().LoadNow(2);
    engine.Tick(FrameClock::kFrameSeconds);
    Scene& level = *engine.scenes().current();
    for (const char* truck : {"BoxTruck", "Tanker"}) level.Find(truck)->SetActive(false);
    const Transform& paddock = level.Find("Spawner")->transform();
    level.FindFirst<spawnscript>()->spawnedcar->Find<RigidBody>()->Teleport(
        paddock.position() + Vec3(8.0f, 0.0f, 0.0f), paddock.rotation());

    auto* manager = level.FindFirst<levelmanagerscript>();
    std::vector<aimanager*> field(manager->lapaimannagers.begin(), manager->lapaimannagers.end());
    if (manager->raceaimanager) field.push_back(manager->raceaimanager);
    EXPECT_FALSE(field.empty()) << mode;
    std::vector<Vec3> last(field.size());
    std::vector<int> passed(field.size(), 0);
    for (std::size_t i = 0; i < field.size(); ++i) last[i] = field[i]->checkposition();

    double go = -1.0;
    for (int frame = 0; frame < 60 * 120 && !manager->raceended; ++frame) {
        engine.Tick(FrameClock::kFrameSeconds);
        const double now = level.time().Now();
        if (go < 0.0 && manager->racestart) go = now;
        for (std::size_t i = 0; i < field.size(); ++i) {
            if (field[i]->checkposition() == last[i]) continue;
            last[i] = field[i]->checkposition();
            ++passed[i];
        }
        if (go >= 0.0 && now >= go + kRaceSeconds) break;
    }
    EXPECT_GE(go, 0.0) << "the race never started";
    return field.empty() ? 0 : *std::max_element(passed.begin(), passed.end());
}

class OpponentStrength : public testing::TestWithParam<const char*> {};

TEST_P(OpponentStrength, ProgressDoesNotFallAsTheWinsGrow) {
    const std::string mode = GetParam();
    std::vector<int> progress;
    testing::Message table;
    table << "wins:checkpoints";
    for (int wins : kWins) {
        progress.push_back(LeaderProgress(mode, wins));
        table << " " << wins << ":" << progress.back();
    }
    SCOPED_TRACE(table);
    // One checkpoint of slack for the small changes a retuned tyre makes; a field that leaves
    // the road loses several.
    int best = 0;
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_GE(progress[i], best - 1) << kWins[i] << " wins";
        best = std::max(best, progress[i]);
    }
    EXPECT_GT(progress.back(), progress.front())
        << "the strongest field is not ahead of the weakest";
}

INSTANTIATE_TEST_SUITE_P(Modes, OpponentStrength, testing::Values("race", "lap"));

}  // namespace
}  // namespace dustrun
