// The race rules on the track, with trigger crossings sent by hand to a small scene: the
// single-lap finish, the lap race's places, the rally clock and the coins.
#include <gtest/gtest.h>

#include "ai/aimanager.h"
#include "ai/car_ai_control.h"
#include "coins/coinscript.h"
#include "level/levelmanagerscript.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"
#include "support/required_refs.h"
#include "support/test_engine.h"
#include "track/lapscript.h"
#include "track/racecopmpletescript.h"
#include "track/rallyscript.h"

namespace dustrun {
namespace {

// The suites below are aliases of this fixture, so each test gets its own engine, scene, save
// store and level. The save reference is taken from env, which therefore has to be declared before
// it.
struct Fixture : ::testing::Test {
    test::TestEngine env;
    std::unique_ptr<Scene> scene = env.EmptyScene(2);
    SaveStore& save = env.engine->save();
    levelmanagerscript* level = nullptr;

    // The two labels are wired by hand because the tests read their text; FillRequiredRefs is left
    // to deal with the other references of the level.
    void SetUp() override {
        level = scene->CreateObject("Level")->Add<levelmanagerscript>();
        level->winmessage = scene->CreateObject("Message")->Add<Text>();
        level->winamount = scene->CreateObject("Amount")->Add<Text>();
        test::FillRequiredRefs(*level);
    }
    // A car's collider with a tag; opponents get a supervisor and a driver.
    Collider& Car(const char* tag) {
        SceneObject* o = scene->CreateObject(tag);
        o->tag = tag;
        // An opponent's lap state lives on its own aimanager, while the player's laps are counted
        // on the finish line. Driving starts switched on so that a test can see the finish switch
        // it off.
        if (std::string(tag) == "aicar") {
            o->Add<aimanager>()->aicar = o->Add<RigidBody>();
            o->Add<CarAIControl>()->m_Driving = true;
        }
        // Each call builds another car, so a test that needs the same car to cross twice has to
        // keep the reference.
        return *o->Add<BoxCollider>();
    }
    template <class T>
    T* Trigger(const char* name) {
        return scene->CreateObject(name)->Add<T>();
    }
    void Frames(int n) { test::TestEngine::Run(*scene, n); }
};

using SingleLapFinish = Fixture;

TEST_F(SingleLapFinish, MissedCheckpointCountsNothingAndTheFirstFinisherWins) {
    save.SaveInt(savekey::kWinAmount, 1200);
    auto* a = Trigger<racecopmpletescript>("A");
    auto* b = Trigger<racecopmpletescript>("B");
    auto* finish = Trigger<racecopmpletescript>("Finish");
    finish->isfinishline = true;
    finish->checks = {a, b, finish};  // listed in its own checks: it marks itself first
    finish->manager = level;
    finish->Disptext = Trigger<Text>("Disp");
    Collider& player = Car("Player");
    Collider& opponent = Car("aicar");

    a->OnOverlapBegin(player);
    // The crossing fails but does not wipe what was passed: a is not crossed again, and going
    // through b and then the line is enough to finish.
    finish->OnOverlapBegin(player);  // b missed
    EXPECT_FALSE(finish->endgame);
    b->OnOverlapBegin(player);
    finish->OnOverlapBegin(player);
    EXPECT_TRUE(finish->endgame);
    EXPECT_EQ(finish->Disptext->text, "You Win !");
    EXPECT_FLOAT_EQ(env.engine->time().timeScale, 0.3f);

    // The opponent completes the course during the slow motion: the player still wins.
    a->OnOverlapBegin(opponent);
    // The opponent now has all the checks too, but the race was settled by the player's crossing
    // and victory must not be overwritten.
    b->OnOverlapBegin(opponent);
    finish->OnOverlapBegin(opponent);
    EXPECT_TRUE(finish->victory);

    // 170 frames at 60 a second are 2.83 seconds and the 15 that follow make 3.08. The wait runs
    // on unscaled time: at a time scale of 0.3 the same 185 frames would add up to less than one
    // second.
    Frames(170);  // under 3 real seconds
    EXPECT_FALSE(finish->racecomplete);
    Frames(15);
    EXPECT_TRUE(finish->racecomplete);
    EXPECT_EQ(level->winmessage->text, "YOu Finished 1st !");
    EXPECT_EQ(save.LoadInt(savekey::kRaceWins), 1);
    // First place pays the whole stored prize of 1200.
    EXPECT_FLOAT_EQ(save.LoadFloat(savekey::kMoney), 1200.0f);
    // Once the result is up, the single-lap race stops game time altogether, unlike the lap race
    // further down.
    EXPECT_EQ(env.engine->time().timeScale, 0.0f);
}

TEST_F(SingleLapFinish, EmptyChecksMakeAnyCrossingAFinishAndALossPaysASixth) {
    save.SaveInt(savekey::kWinAmount, 1200);
    auto* finish = Trigger<racecopmpletescript>("Finish");
    finish->isfinishline = true;
    finish->manager = level;
    test::FillRequiredRefs(*finish);
    // No check is listed, so this first crossing already ends the race, and it is an opponent's.
    finish->OnOverlapBegin(Car("aicar"));
    EXPECT_TRUE(finish->endgame);
    EXPECT_FALSE(finish->victory);
    Frames(185);
    EXPECT_EQ(level->winmessage->text, "You Finished 2nd");
    // 1200 / 6 = 200. The amount paid is also written back over the stored prize, as the next line
    // shows.
    EXPECT_EQ(level->winamount->text, "200");
    EXPECT_EQ(save.LoadInt(savekey::kWinAmount), 200);
}

using LapRace = Fixture;

TEST_F(LapRace, PlaceCountsOpponentsThatFinishFirst) {
    save.SaveInt(savekey::kWinAmount, 3000);
    auto* gate = Trigger<lapscript>("Check");
    auto* finish = Trigger<lapscript>("Finish");
    finish->isfinish = true;
    finish->laps = 2;
    // The line is one of its own checkpoints here as well, so the player's lap needs the gate and
    // then the line.
    finish->checkpoints = {gate, finish};
    finish->manager = level;
    finish->displaytext = Trigger<Text>("LapLabel");
    // Called directly so that the label has its first text without a frame being run.
    finish->Start();
    EXPECT_EQ(finish->displaytext->text, "Lap- 1/2");
    Collider& player = Car("Player");
    Collider* ai[3] = {&Car("aicar"), &Car("aicar"), &Car("aicar")};
    // Sends an opponent through one full lap. The flag is set again before every crossing, because
    // a crossing counts for an opponent only with lappass set.
    auto lapOf = [&](Collider& c) {
        c.object().Find<aimanager>()->lappass = true;  // through the lap gate
        finish->OnOverlapBegin(c);
    };

    // Back and forth over the line without the lap gate counts nothing.
    finish->OnOverlapBegin(*ai[0]);
    // This car has no lappass yet, so the crossing leaves its lap count alone.
    EXPECT_EQ(ai[0]->object().Find<aimanager>()->lap, 0);
    // A missed checkpoint: no lap, nothing cleared.
    finish->OnOverlapBegin(player);
    EXPECT_EQ(finish->playerlaps, 0);
    gate->OnOverlapBegin(player);
    finish->OnOverlapBegin(player);
    EXPECT_EQ(finish->playerlaps, 1);
    // The label names the lap being driven, not the laps done: one lap completed reads as 2 of 2.
    // The space at the end is part of the text, and Start writes the label without it.
    EXPECT_EQ(finish->displaytext->text, "Lap- 2/2 ");
    // A counted lap clears the gate's mark, so the player has to pass the gate again before the
    // next lap can count.
    EXPECT_FALSE(gate->playerdone);

    // Two opponents finish both laps before the player, and are stopped.
    for (Collider* c : {ai[0], ai[1]}) {
        lapOf(*c);
        lapOf(*c);
    }
    // Two opponents are home, so the player can at best be third.
    EXPECT_EQ(finish->lapraceposition, 3);
    // A finished opponent is stopped in three places: the driver is switched off, the supervisor's
    // start flag is cleared and the body gets drag to slow it down. The checks are spread over
    // both cars.
    EXPECT_FALSE(ai[0]->object().Find<CarAIControl>()->m_Driving);
    EXPECT_FALSE(ai[1]->object().Find<aimanager>()->start);
    EXPECT_FLOAT_EQ(ai[1]->object().Find<RigidBody>()->drag, 0.5f);

    gate->OnOverlapBegin(player);
    finish->OnOverlapBegin(player);
    EXPECT_TRUE(level->raceended);
    EXPECT_EQ(level->winmessage->text, "You finished - 3 pos");
    // Third place pays a quarter of the prize, 3000 / 4 = 750. The same sum is shown, stored as
    // the win amount and added to the money.
    EXPECT_EQ(level->winamount->text, "750");
    EXPECT_EQ(save.LoadInt(savekey::kWinAmount), 750);
    EXPECT_FLOAT_EQ(save.LoadFloat(savekey::kMoney), 750.0f);
    EXPECT_EQ(env.engine->time().timeScale, 1.0f) << "the lap race runs on behind the panel";

    // The third opponent finishes after the player and keeps driving.
    lapOf(*ai[2]);
    lapOf(*ai[2]);
    EXPECT_TRUE(ai[2]->object().Find<CarAIControl>()->m_Driving);
    // The place was fixed when the player finished; a later finisher must not push it to 4.
    EXPECT_EQ(finish->lapraceposition, 3);
}

using Rally = Fixture;

TEST_F(Rally, TimesUpAfterTheLimitAndAFinishAfterwardsChangesNothing) {
    auto* check = Trigger<rallyscript>("Check");
    auto* finish = Trigger<rallyscript>("Finish");
    finish->isfinishline = true;
    finish->checks = {check};
    finish->manager = level;
    // 6 seconds are 360 frames, the number run after timerstart below.
    finish->completetimeinseconds = 6.0f;
    finish->Disptext = Trigger<Text>("Clock");
    Frames(1);
    finish->timerstart();
    Frames(360);  // the limit
    // At the limit itself the clock reads zero but the race is still open. The time-up follows
    // within the next 30 frames, half a second.
    EXPECT_EQ(finish->Disptext->text, "0m");
    EXPECT_FALSE(finish->endgame);
    Frames(30);
    EXPECT_EQ(finish->Disptext->text, "Times Up !");
    EXPECT_TRUE(finish->endgame);
    Collider& player = Car("Player");
    check->OnOverlapBegin(player);
    // The player now has the check and crosses the line, which would be a finish had the time not
    // run out.
    finish->OnOverlapBegin(player);
    EXPECT_FALSE(finish->victory);
    Frames(200);
    EXPECT_EQ(level->winmessage->text, "Times Up !");
    EXPECT_EQ(save.LoadInt(savekey::kWinAmount), 2000);
    EXPECT_EQ(env.engine->time().timeScale, 0.0f);
}

TEST_F(Rally, FinishHandsOverTheElapsedMinutes) {
    // The record to beat, in minutes.
    save.SaveFloat(savekey::kRallyTime, 2.0f);
    auto* finish = Trigger<rallyscript>("Finish");
    finish->isfinishline = true;
    finish->manager = level;
    finish->Disptext = Trigger<Text>("Clock");
    level->rallytime = Trigger<Text>("Best");
    Frames(1);
    finish->timerstart();
    // 5400 frames are 90 seconds, or 1.5 minutes. The clock label shows the time left, 0.5, while
    // timebonus holds the time used, 1.5.
    Frames(60 * 90);
    EXPECT_EQ(finish->Disptext->text, "0.5m");
    finish->OnOverlapBegin(Car("Player"));
    EXPECT_FLOAT_EQ(finish->timebonus, 1.5f);
    Frames(200);
    EXPECT_EQ(level->winmessage->text, "New Best time- 1.5 minutes");
    // The new time appears in the message while this label still gives the old record of 2; the
    // save already holds 1.5.
    EXPECT_EQ(level->rallytime->text, "Current Best time - 2 minuits");
    EXPECT_EQ(level->winamount->text, "40000");
    EXPECT_FLOAT_EQ(save.LoadFloat(savekey::kRallyTime), 1.5f);
}

using Coins = Fixture;

TEST_F(Coins, PayOnceAndOnlyToThePlayer) {
    auto* coin = Trigger<coinscript>("Coin");
    coin->value = 250;
    coin->label = Trigger<Text>("Label");
    coin->coin = Trigger<RigidBody>("Body");
    coin->Start();
    coin->OnOverlapBegin(Car("aicar"));
    // An opponent driving through must leave the coin there for the player.
    EXPECT_FALSE(coin->collected);
    Collider& player = Car("Player");
    coin->OnOverlapBegin(player);
    coin->OnOverlapBegin(player);
    // Still 250 after two crossings, not 500: the first one marks the coin as collected. The
    // single vibration below confirms it.
    EXPECT_FLOAT_EQ(save.LoadFloat(savekey::kMoney), 250.0f);
    EXPECT_EQ(save.LoadInt(savekey::kBonus), 250);
    EXPECT_EQ(env.engine->input().vibrateRequests, 1);
}

}  // namespace
}  // namespace dustrun
