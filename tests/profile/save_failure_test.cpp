// When the disk is full or the profile folder read-only, each action that saves keeps the old
// values, shows the player what is really stored, and says in the scene's notice why nothing
// was saved; the game goes on.
#include <gtest/gtest.h>

#include <memory>

#include "coins/coinscript.h"
#include "level/levelmanagerscript.h"
#include "menu/mainmenuescript.h"
#include "platform/ads/unit_ad_network.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_settings.h"
#include "platform/render/terrain.h"
#include "platform/save/save_store.h"
#include "platform/save/save_transaction.h"
#include "platform/ui/text.h"
#include "profile/car_record.h"
#include "profile/save_keys.h"
#include "profile/savenotice.h"
#include "support/failing_disk.h"
#include "support/required_refs.h"

namespace dustrun {
namespace {

using Kind = test::FailingDisk::Kind;

// Every engine in these tests has its clock set to this fixed time, so the age of the stored daily
// reward is exact and does not depend on the day the test runs.
const DateTime kNow = DateTime::FromCivil(2026, 3, 1, 9, 0, 0, 0, DateTime::Kind::Local, 330);
constexpr int kGameCode = 3;  // the menu scene's

// The defaults describe a player for whom nothing is due: the build's own game code and a reward
// taken one hour ago. Each test names only what differs. Designated initializers require the
// fields to be given in declaration order, so reordering them here breaks the calls.
struct Profile {
    int gamecode = kGameCode;
    float money = 460000.0f;
    int wins = 2;
    // Indexes into the 18 cars that Write makes, so 0 to 17.
    std::vector<int> owned;
    double rewardHoursAgo = 1.0;
    int streak = 2;
};

// Each test runs once per kind of failure. The usual order is Write while the disk still works,
// then Break, then the action, then a look at both the store and the screen. The engine is
// declared after the disk, so it is destroyed first, while the disk object it saves to still
// exists.
class SaveFailureTest : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = disk.folder();
        engine = std::make_unique<Engine>(config);
        // Must come before a scene is loaded, because the menu decides about the daily reward as
        // it starts.
        engine->localClock().Set(kNow);
    }

    // Stores the whole profile in one transaction, so it has to be called before Break. A failed
    // ASSERT_TRUE in here leaves only this helper, not the test that called it.
    void Write(const Profile& p) {
        auto cars = MakeFreshCars(18);
        for (int i : p.owned) cars[static_cast<std::size_t>(i)].owned = 1.0f;
        SaveTransaction set(save());
        // The reward time is written as a negative offset from kNow: 30 hours ago becomes -108000
        // seconds.
        set.SetInt(savekey::kGameCode, p.gamecode)
            .SetFloat(savekey::kMoney, p.money)
            .SetInt(savekey::kRaceWins, p.wins)
            .SetInt(savekey::kWinAmount, 1200)
            .SetBool(savekey::kBgm, false)
            .SetDateTime(savekey::kLastReward, kNow.AddSeconds(-p.rewardHoursAgo * 3600.0))
            .SetInt(savekey::kStreak, p.streak);
        SetCars(set, cars);
        ASSERT_TRUE(set.Commit());
    }

    // The menu started and its first frame drawn.
    mainmenuescript& StartMenu() {
        // Each call loads scene 0 anew and finds the menu in it, so after a second call use the
        // reference that call returned.
        engine->scenes().LoadNow(0);
        Frame();
        return *engine->scenes().current()->FindFirst<mainmenuescript>();
    }
    void Frame() { engine->Tick(1.0f / 60.0f); }

    // Returns the failure's reason, which the tests expect to find again inside the notice's text.
    std::string Break() { return disk.Break(GetParam()); }
    SaveStore& save() { return engine->save(); }

    // The notice is up and tells `reason`.
    void ExpectNotice(const savenotice* notice, const std::string& text) {
        // The ASSERT lines leave the helper before a null notice or window is dereferenced below.
        ASSERT_NE(notice, nullptr);
        ASSERT_NE(notice->window, nullptr);
        EXPECT_TRUE(notice->window->active());
        EXPECT_EQ(notice->message->text, text);
    }
    // Looks in the current scene on every call, so after a restart it finds the new menu's notice
    // and not the earlier one.
    savenotice* MenuNotice() { return engine->scenes().current()->FindFirst<savenotice>(); }

    test::FailingDisk disk;
    std::unique_ptr<Engine> engine;
};

TEST_P(SaveFailureTest, BuyingACarNeitherPaysNorOwns) {
    Write({});
    mainmenuescript& menu = StartMenu();
    const std::string reason = Break();
    menu.buycar();
    // Store and labels are compared after one more frame, so the screen has had the chance to show
    // a wrong amount.
    Frame();
    EXPECT_EQ(save().LoadFloat(savekey::kMoney), 460000.0f);
    EXPECT_EQ(LoadCars(save()).at(0).owned, 0.0f);
    EXPECT_EQ(menu.moneydisp->text, "460000");
    EXPECT_TRUE(menu.carbuyobjects.at(0)->active()) << "still offered for sale";
    ExpectNotice(MenuNotice(), savenotice::FailureText(reason));
}

TEST_P(SaveFailureTest, AnUpgradeStepNeitherCostsNorCounts) {
    Write({.money = 500000.0f, .owned = {0}});
    mainmenuescript& menu = StartMenu();
    const std::string reason = Break();
    // Car 0 is the owned one, and its torque has to stay 0 both in the stored record and on the
    // display.
    menu.carupdate("torque");
    Frame();
    EXPECT_EQ(save().LoadFloat(savekey::kMoney), 500000.0f);
    EXPECT_EQ(LoadCars(save()).at(0).torque, 0.0f);
    EXPECT_EQ(menu.moneydisp->text, "500000");
    EXPECT_EQ(menu.torquedisp->text, "0");
    ExpectNotice(MenuNotice(), savenotice::FailureText(reason));
}

TEST_P(SaveFailureTest, TheDailyRewardIsNotAnnouncedAndComesOnceTheDiskIsMended) {
    Write({.money = 1000.0f, .owned = {0}, .rewardHoursAgo = 30.0, .streak = 3});
    // The raw stored text is kept, so that any rewriting of the reward time shows up in the
    // comparison.
    const std::string lastReward = *save().LoadRaw(savekey::kLastReward);
    // The disk fails before the menu starts, because the reward is given during the start and not
    // by a button.
    const std::string reason = Break();
    mainmenuescript& menu = StartMenu();
    EXPECT_FALSE(menu.dailyreward->active());
    EXPECT_EQ(menu.moneydisp->text, "1000");
    EXPECT_EQ(save().LoadInt(savekey::kStreak), 3);
    EXPECT_EQ(*save().LoadRaw(savekey::kLastReward), lastReward) << "not put off for 24 hours";
    ExpectNotice(MenuNotice(), savenotice::FailureText(reason));

    disk.Mend();
    // The untouched reward time leaves the reward still due, so this start pays it once: 1000 +
    // 30000 = 31000.
    mainmenuescript& again = StartMenu();
    EXPECT_TRUE(again.dailyreward->active());
    EXPECT_EQ(again.moneydisp->text, "31000");
    EXPECT_FALSE(MenuNotice()->window->active());
}

TEST_P(SaveFailureTest, ARaceWinIsNeitherCountedNorPaidAndThePanelSaysZero) {
    Write({.money = 1000.0f, .owned = {0}});
    // This scene is built by hand and not loaded through the engine's scene list, so the test runs
    // its frames itself and keeps its own pointer to the notice.
    auto scene = std::make_unique<Scene>(*engine, "level", 2);
    scene->Activate();
    scene->CreateObject("Settings")->Add<RenderSettings>();
    auto* level = scene->CreateObject("Level")->Add<levelmanagerscript>();
    level->terain = scene->CreateObject("Terrain")->Add<Terrain>();
    level->winamount = scene->CreateObject("Prize")->Add<Text>();
    level->raceendobject = scene->CreateObject("Double");
    test::FillRequiredRefs(*level);
    auto* notice = scene->CreateObject("Notice")->Add<savenotice>();
    notice->window = scene->CreateObject("Window");
    // Hidden at first, so finding it active later proves that the failed save opened it.
    notice->window->SetActive(false);
    notice->message = notice->window->Add<Text>();
    // The first frame runs while the disk still works, so the failure falls on endrace and not on
    // the level's start.
    scene->RunFrame(1.0f / 60.0f);

    const std::string reason = Break();
    level->endrace(true, "race", 0.0f, 0);
    scene->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(save().LoadInt(savekey::kRaceWins), 2);
    EXPECT_EQ(save().LoadFloat(savekey::kMoney), 1000.0f);
    EXPECT_EQ(level->winamount->text, "0");
    EXPECT_FALSE(level->raceendobject->active()) << "nothing paid, nothing to double";
    ExpectNotice(notice, savenotice::FailureText(reason));
}

TEST_P(SaveFailureTest, ACoinThatCannotBeSavedStaysToBeTakenAgain) {
    Write({.money = 1000.0f, .owned = {0}});
    // Stored before the failure, so the later checks compare against a real 0.
    save().SaveInt(savekey::kBonus, 0);
    auto scene = std::make_unique<Scene>(*engine, "level", 2);
    scene->Activate();
    SceneObject* car = scene->CreateObject("Car");
    car->tag = "Player";
    auto* body = car->Add<BoxCollider>();
    auto* coin = scene->CreateObject("Coin")->Add<coinscript>();
    coin->value = 250;
    coin->label = scene->CreateObject("Label")->Add<Text>();
    coin->coin = scene->CreateObject("Body")->Add<RigidBody>();
    scene->RunFrame(1.0f / 60.0f);

    Break();
    // The overlap is reported by a direct call, which lets the same touch be repeated exactly
    // after the disk is mended.
    coin->OnOverlapBegin(*body);
    EXPECT_FALSE(coin->collected);
    EXPECT_EQ(save().LoadFloat(savekey::kMoney), 1000.0f);
    EXPECT_EQ(save().LoadInt(savekey::kBonus), 0);

    disk.Mend();
    // The second touch pays the coin once: 1000 + 250 = 1250, and the bonus goes from 0 to 250.
    coin->OnOverlapBegin(*body);
    EXPECT_TRUE(coin->collected);
    EXPECT_EQ(save().LoadFloat(savekey::kMoney), 1250.0f);
    EXPECT_EQ(save().LoadInt(savekey::kBonus), 250);
}

// A new build's profile cannot even be backed up: the start finishes on the old one.
TEST_P(SaveFailureTest, AResetThatCannotBeBackedUpKeepsAndStartsTheOldProfile) {
    // A game code one below the menu's own is what makes the start attempt a reset.
    Write({.gamecode = kGameCode - 1, .money = 99.0f, .wins = 5, .owned = {4}});
    const std::string reason = Break();
    mainmenuescript& menu = StartMenu();
    EXPECT_EQ(save().LoadInt(savekey::kGameCode), kGameCode - 1);
    EXPECT_EQ(save().LoadFloat(savekey::kMoney), 99.0f);
    EXPECT_EQ(save().LoadInt(savekey::kRaceWins), 5);
    EXPECT_EQ(menu.moneydisp->text, "99");
    EXPECT_NE(menu.spawnedcar, nullptr) << "the old profile's car is on the platform";
    EXPECT_NE(menu.bannerView, nullptr) << "the ads started";
    ExpectNotice(MenuNotice(),
                 "A new profile could not be made: the backup of the old profile "
                 "failed (" +
                     reason +
                     "). Your old profile is kept; the game tries again at the "
                     "next start.");
    // Counts the entries in the folder that holds the profile folder, the profile itself included.
    // Two are expected only for a mounted disk in the Full case, and one otherwise.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.folder().parent_path()),
                            std::filesystem::directory_iterator()),
              disk.mounted() && GetParam() == Kind::Full ? 2 : 1)
        << "no half backup left beside the profile";
}

INSTANTIATE_TEST_SUITE_P(DiskFullAndReadOnly, SaveFailureTest,
                         ::testing::Values(Kind::Full, Kind::ReadOnly), [](const auto& info) {
                             // The returned text becomes part of the test's name, so it must be
                             // unique per value and free of spaces and punctuation.
                             return info.param == Kind::Full ? "DiskFull" : "ReadOnly";
                         });

}  // namespace
}  // namespace dustrun
