// The race end as endracetext reaches it (the text form a button or a scenario calls): what is
// paid and counted, for any saved win count, and texts that end nothing.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "level/levelmanagerscript.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"
#include "support/required_refs.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

struct EndRig {
    test::TestEngine env;
    std::unique_ptr<Scene> scene = env.EmptyScene(2);
    levelmanagerscript* level = nullptr;

    EndRig(int wins, int offered, float best) {
        SaveStore& save = env.engine->save();
        save.SaveInt(savekey::kRaceWins, wins);
        save.SaveInt(savekey::kWinAmount, offered);
        save.SaveFloat(savekey::kRallyTime, best);
        save.SaveFloat(savekey::kMoney, 100.0f);
        SceneObject* o = scene->CreateObject("Level");
        level = o->Add<levelmanagerscript>();
        level->winmessage = o->Add<Text>();
        test::FillRequiredRefs(*level);
        test::TestEngine::Run(*scene, 1);
    }
    // Through the registry, as a button or a scenario's "call" does.
    void Call(const std::string& text) {
        const MethodInfo* m = level->type().FindMethod("endracetext");
        ASSERT_NE(m, nullptr) << "endracetext is not registered";
        m->invoke(level, Json(text));
    }
    SaveStore& save() { return env.engine->save(); }
};

TEST(RaceEnd, EndRaceTextPaysAndCountsAsTheTrackRulesWould) {
    struct Case {
        const char* text;
        int wins, offered;
        float best;
        int winsAfter, winamountAfter;
        float moneyAfter, bestAfter;
        const char* message;
    } cases[] = {
        {"true race 0 0", 3, 1200, 2.0f, 4, 1200, 1300.0f, 2.0f, "YOu Finished 1st !"},
        {"false race 0 0", 3, 1200, 2.0f, 3, 200, 300.0f, 2.0f, "You Finished 2nd"},
        {"true lap 0 3", 3, 3000, 2.0f, 3, 750, 850.0f, 2.0f, "You finished - 3 pos"},
        {"true rally 1.5 0", 3, 0, 2.0f, 3, 40000, 40100.0f, 1.5f, "New Best time- 1.5 minutes"},
        // A saved count at the top of the range is not wrapped by one more win.
        {"true race 0 0", INT_MAX, 32000, 2.0f, INT_MAX, 32000, 32100.0f, 2.0f,
         "YOu Finished 1st !"},
        {"true lap 0 1", INT_MAX, 40000, 2.0f, INT_MAX, 40000, 40100.0f, 2.0f,
         "You finished - 1 pos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with " + std::to_string(c.wins) + " wins");
        EndRig rig(c.wins, c.offered, c.best);
        rig.Call(c.text);
        EXPECT_TRUE(rig.level->raceended);
        EXPECT_EQ(rig.save().LoadInt(savekey::kRaceWins), c.winsAfter);
        EXPECT_EQ(rig.save().LoadInt(savekey::kWinAmount), c.winamountAfter);
        EXPECT_EQ(rig.save().LoadFloat(savekey::kMoney), c.moneyAfter);
        EXPECT_EQ(rig.save().LoadFloat(savekey::kRallyTime), c.bestAfter);
        EXPECT_EQ(rig.level->winmessage->text, c.message);
        rig.Call(c.text);  // only the first end of a level pays
        EXPECT_EQ(rig.save().LoadFloat(savekey::kMoney), c.moneyAfter);
    }
}

TEST(RaceEnd, EndRaceTextThatDoesNotReadEndsNothing) {
    for (const char* text :
         {"", "yes race 0 0", "true race", "true race 0", "true race x 0", "true rally nan 0",
          "true rally inf 0", "true lap 0 1.5", "true race 0 0 more", "1 race 0 0"}) {
        SCOPED_TRACE(text);
        EndRig rig(3, 1200, 2.0f);
        DebugLog::Clear();
        rig.Call(text);
        EXPECT_FALSE(rig.level->raceended);
        EXPECT_EQ(rig.save().LoadFloat(savekey::kMoney), 100.0f);
        EXPECT_TRUE(DebugLog::Contains("endracetext wants"));
    }
}

}  // namespace
}  // namespace dustrun
