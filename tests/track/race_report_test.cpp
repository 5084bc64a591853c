// What the finish lines tell the race they report to, seen through a recording stand-in for the
// level controller: the kind of race and its result, once, and the moment a rally is decided.
#include "race/race_report.h"

#include <gtest/gtest.h>

#include <vector>

#include "level/levelmanagerscript.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "support/required_refs.h"
#include "support/test_engine.h"
#include "track/lapscript.h"
#include "track/racecopmpletescript.h"
#include "track/rallyscript.h"

namespace dustrun {
namespace {

// Stands in for the level as a finish line's manager and keeps what it is told. The two calls go
// into separate lists, so their relative order shows only when a test looks at both lists between
// the steps.
struct Recorder : RaceReport {
    std::vector<RaceKind> decided;
    std::vector<RaceResult> ended;
    void RaceDecided(RaceKind kind) override { decided.push_back(kind); }
    void RaceEnded(const RaceResult& result) override { ended.push_back(result); }
    static Recorder* On(Scene& scene) {
        // The static makes the registration run once per process, although each test builds its
        // own fixture and calls On again. The comma expression drops the result of the call and
        // yields true to initialise the flag.
        static const bool registered =
            (TypeRegistry::Global().AddComponentType<Recorder>("TestRaceRecorder"), true);
        (void)registered;
        return scene.CreateObject("Race")->Add<Recorder>();
    }
};

// Members are built in the order declared: the scene comes from env and the recorder is added to
// the scene, so moving one of them up would use something not built yet.
struct Fixture : ::testing::Test {
    test::TestEngine env;
    std::unique_ptr<Scene> scene = env.EmptyScene(2);
    Recorder* report = Recorder::On(*scene);

    Collider& Player() {
        SceneObject* o = scene->CreateObject("Player");
        o->tag = "Player";
        return *o->Add<BoxCollider>();
    }
    template <class T>
    T* Finish() {
        auto* t = scene->CreateObject("Finish")->Add<T>();
        t->manager = report;
        return t;
    }
    void Frames(int n) { test::TestEngine::Run(*scene, n); }
};

using FinishLines = Fixture;

TEST_F(FinishLines, ReportTheirKindAndResultOnce) {
    auto* lap = Finish<lapscript>();
    lap->isfinish = true;
    lap->laps = 1;
    // Set by hand so that the report must carry the line's own count: no opponent takes part here.
    lap->lapraceposition = 2;
    test::FillRequiredRefs(*lap);
    // With one lap to drive, the player's first crossing ends the race and reports at once, with
    // no frame run.
    lap->OnOverlapBegin(Player());
    ASSERT_EQ(report->ended.size(), 1u);
    EXPECT_EQ(report->ended[0].kind, RaceKind::Lap);
    EXPECT_EQ(report->ended[0].position, 2);

    auto* single = Finish<racecopmpletescript>();
    single->isfinishline = true;
    test::FillRequiredRefs(*single);
    single->OnOverlapBegin(Player());
    Frames(200);  // past the slow motion
    // A second crossing after the result has gone out. The total stays at 2, one report from the
    // lap line and one from this one, so the repeat added nothing.
    single->OnOverlapBegin(Player());
    Frames(200);
    ASSERT_EQ(report->ended.size(), 2u);
    EXPECT_EQ(report->ended[1].kind, RaceKind::SingleLap);
    EXPECT_TRUE(report->ended[1].victory);
    // Neither of these two kinds announces a decision ahead of its result.
    EXPECT_TRUE(report->decided.empty());
}

TEST_F(FinishLines, RallyReportsTheDecisionBeforeTheResult) {
    auto* rally = Finish<rallyscript>();
    rally->isfinishline = true;
    test::FillRequiredRefs(*rally);
    Frames(1);
    rally->timerstart();
    // 1800 frames at 60 a second are 30 seconds, the 0.5 minutes expected as completetime below.
    Frames(60 * 30);
    rally->OnOverlapBegin(Player());
    // Checked before another frame runs, so the decision has to come from the crossing itself.
    EXPECT_EQ(report->decided, std::vector<RaceKind>{RaceKind::Rally});
    EXPECT_TRUE(report->ended.empty()) << "the result waits for the slow motion";
    Frames(200);
    ASSERT_EQ(report->ended.size(), 1u);
    EXPECT_EQ(report->ended[0].kind, RaceKind::Rally);
    EXPECT_TRUE(report->ended[0].victory);
    EXPECT_FLOAT_EQ(report->ended[0].completetime, 0.5f);
}

// The level controller takes the driving buttons away as soon as a rally is decided.
TEST(LevelRaceReport, DecisionHidesTheDrivingButtonsAndOldWordsStillEnd) {
    test::TestEngine env;
    std::unique_ptr<Scene> scene = env.EmptyScene(2);
    auto* level = scene->CreateObject("Level")->Add<levelmanagerscript>();
    level->carcanvas = scene->CreateObject("Buttons");
    level->winmessage = scene->CreateObject("Message")->Add<Text>();
    test::FillRequiredRefs(*level);
    level->RaceDecided(RaceKind::Rally);
    EXPECT_FALSE(level->carcanvas->active());

    // The text of a kind must read back as the same kind, since endrace still takes the kind as a
    // word.
    for (RaceKind k : {RaceKind::Lap, RaceKind::SingleLap, RaceKind::Rally})
        EXPECT_EQ(RaceKindFromText(RaceKindText(k)), k);
    EXPECT_EQ(RaceKindFromText("drift"), std::nullopt);
    level->endrace(true, "drift", 0.0f, 0);  // an unknown word shows the panel, pays nothing
    EXPECT_TRUE(level->raceended);
    EXPECT_EQ(level->winmessage->text, "");
}

}  // namespace
}  // namespace dustrun
