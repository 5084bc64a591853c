// The lap race's live place and the rally's minutes-and-seconds clock.
#include "level/lap_position.h"

#include <gtest/gtest.h>

#include <string>

#include "app/object_path.h"
#include "level/levelmanagerscript.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"
#include "support/temp_dir.h"
#include "track/lapscript.h"
#include "track/rally_clock.h"

namespace dustrun {
namespace {

// The expected place is one plus the opponents ahead of the first entry. The third value decides
// first, the higher one leading; the fourth only splits equal counts, the lower one leading. With
// the player on 5 at 9.0, a car on 5 at 8.5 is ahead and one on 4 at 7.0 is not, so the place is
// 2. Cars equal in both count as ahead, so three identical entries give 3.
TEST(LapPosition, PlaceCountsOpponentsAheadByCheckpointsThenBySooner) {
    using P = LapPosition::Progress;
    const struct {
        const char* what;
        std::vector<P> cars;  // the player first
        int place;
    } cases[] = {
        {"alone", {P{nullptr, 0, 0, 0.0}}, 1},
        {"all on the grid: the player starts at the back",
         {P{nullptr, 0, 0, 0.0}, P{nullptr, 0, 0, 0.0}, P{nullptr, 0, 0, 0.0}},
         3},
        {"one checkpoint ahead of both",
         {P{nullptr, 0, 5, 9.0}, P{nullptr, 0, 4, 8.0}, P{nullptr, 0, 4, 7.0}},
         1},
        {"level with one who got there first, ahead of the other",
         {P{nullptr, 0, 5, 9.0}, P{nullptr, 0, 5, 8.5}, P{nullptr, 0, 4, 7.0}},
         2},
        {"level with one who got there later", {P{nullptr, 0, 5, 9.0}, P{nullptr, 0, 5, 9.5}}, 1},
        {"a lap down on all five",
         {P{nullptr, 0, 3, 9.0}, P{nullptr, 0, 11, 1}, P{nullptr, 0, 12, 1}, P{nullptr, 0, 11, 1},
          P{nullptr, 0, 13, 1}, P{nullptr, 0, 11, 1}},
         6},
    };
    for (const auto& c : cases) EXPECT_EQ(LapPosition::Place(c.cars), c.place) << c.what;
}

// Boots level 2 in lap mode on a temporary save folder. `dir` is declared before `engine` so that
// it is destroyed after it, and the folder outlives the engine using it.
struct LapRace {
    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;

    LapRace() {
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = dir.path() / "saves";
        engine = std::make_unique<Engine>(config);
        // Mode and level are stored before the load, so the scene's first frame already finds
        // them.
        engine->save().SaveString(savekey::kMode, "lap");
        engine->save().SaveInt(savekey::kCurrentLevel, 2);
        engine->scenes().LoadNow(2);
        Tick();
        scene = engine->scenes().current();
    }
    void Tick() { engine->Tick(1.0f / 60.0f); }
    std::string Label() const {
        return scene->Find("LapProps/LapHud/Position")->Find<Text>()->text;
    }
    // Puts the player's car on a checkpoint, as driving through it would.
    void PlayerAt(const std::string& checkpoint) {
        Vec3 p = scene->Find("Checkpoints/" + checkpoint)->transform().position();
        // Only x and z come from the checkpoint; the height is fixed at 0.3. A failed ASSERT here
        // leaves this helper but not the calling test.
        ASSERT_TRUE(WriteValue(*scene, "PlayerCar:Transform.position", Json::array({p.x, 0.3, p.z}))
                        .message.empty());
        Tick();
    }
};

TEST(LapPosition, ThePlayerGainsPlacesOnlyThroughCheckpointsInOrder) {
    LapRace race;
    EXPECT_EQ(race.Label(), "Pos- 6/6") << "five opponents ahead on the grid";
    race.PlayerAt("Checkpoint1");  // skipped the first: counts nothing
    EXPECT_EQ(race.Label(), "Pos- 6/6");
    // One counted checkpoint breaks the tie that had put all five opponents ahead, so the place
    // jumps from 6 straight to 1.
    race.PlayerAt("Checkpoint0");
    EXPECT_EQ(race.Label(), "Pos- 1/6");
}

TEST(LapPosition, OnceTheRaceIsOverTheFinishLinesPlaceIsShown) {
    LapRace race;
    race.PlayerAt("Checkpoint0");
    EXPECT_EQ(race.Label(), "Pos- 1/6");
    // 3 differs from the live place of 1, so the label can only match by taking the finish line's
    // value.
    race.scene->Find("LapProps/LapFinish")->Find<lapscript>()->lapraceposition = 3;
    race.scene->Find("LevelManager")->Find<levelmanagerscript>()->raceended = true;
    race.Tick();
    EXPECT_EQ(race.Label(), "Pos- 3/6");
}

// Rounding up has to carry into the minutes: 59.01 becomes 60 and shows as 1:00, not 0:60.
TEST(RallyClock, MinutesAndSecondsRoundedUpNeverBelowZero) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{120.0f, "2:00"}, {109.2f, "1:50"}, {60.0f, "1:00"}, {59.01f, "1:00"},
                 {9.5f, "0:10"},   {0.4f, "0:01"},   {0.0f, "0:00"},  {-3.0f, "0:00"}};
    for (const auto& c : cases) {
        char text[16];
        RallyClock::Format(c.seconds, text);
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

}  // namespace
}  // namespace dustrun
