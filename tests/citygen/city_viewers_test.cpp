// The city's presentation helpers: the variant presenter's three sequences, the pinned walker
// and the turntable.
#include <gtest/gtest.h>

#include <string>

#include "citygen/an_hero_controller.h"
#include "citygen/an_simple_transform.h"
#include "citygen/an_video_view.h"
#include "citygen/city_view_switch.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// Builds small scenes from JSON, feeds them keys, axes or direct calls, steps the engine and reads
// back which objects are active, where they stand and whether the pointer is locked. The presenter
// tests share this struct: it makes one AN_VideoView with numbered children, PressR() starts a
// sequence and Wait() lets it move on. The view switch, walker and quality tests load scenes of
// their own.
struct Presenter {
    test::TestEngine t;
    std::unique_ptr<Scene> scene;
    SceneObject* parent = nullptr;

    Presenter(const std::string& fields, int children) {
        std::string kids;
        for (int c = 0; c < children; ++c)
            kids += std::string(c ? "," : "") + R"({"name": "C)" + std::to_string(c) + R"("})";
        t.WriteAsset("scenes/v.json", R"({"objects": [{"name": "V", "components": [
            {"type": "AN_VideoView", "fields": )" +
                                          fields + R"(}], "children": [)" + kids + "]}]}");
        scene = t.LoadScene("scenes/v.json");
        parent = scene->Find("V");
    }
    std::string Shown() const {
        std::string s;
        for (Transform* c : parent->transform().children()) s += c->object().active() ? '1' : '0';
        return s;
    }
    // The step runs while the key is down, so the first stage of the sequence already shows on
    // return. The key is let go afterwards, ready for another press.
    void PressR() {
        t.engine->input().SetKey("r", true);
        test::TestEngine::Run(*scene, 1);
        t.engine->input().EndFrame();
        t.engine->input().SetKey("r", false);
    }
    // Runs until `seconds` of game time have passed.
    void Wait(float seconds) {
        // The engine steps 60 times per second; adding 0.5 rounds to the nearest step, so 0.5 s is
        // 30 steps.
        test::TestEngine::Run(*scene, static_cast<int>(seconds * 60.0f + 0.5f));
    }
};

TEST(VariantPresenter, MovingGapWalksAlongAndShowsAllAtTheEnd) {
    // The gap starts at the second child, moves to the third after one DeltaTime and is gone after
    // two. The first child is not hidden at any of these points.
    Presenter p(R"({"DeltaTime": 0.5})", 3);
    p.Wait(0.1f);
    p.PressR();
    EXPECT_EQ(p.Shown(), "101");
    p.Wait(0.5f);
    EXPECT_EQ(p.Shown(), "110");
    p.Wait(0.5f);
    EXPECT_EQ(p.Shown(), "111");
}

TEST(VariantPresenter, ForwardRevealHidesAllThenShowsOneAfterAnother) {
    // The reveal also starts at the second child, so the first stays hidden. The last child
    // remains shown however long the wait.
    Presenter p(R"({"DeltaTime": 0.5, "StartInvisible": true})", 3);
    p.Wait(0.1f);
    p.PressR();
    EXPECT_EQ(p.Shown(), "010");
    p.Wait(0.5f);
    EXPECT_EQ(p.Shown(), "001");
    p.Wait(1.0f);
    EXPECT_EQ(p.Shown(), "001");
}

TEST(VariantPresenter, RandomSequenceKeepsExactlyOneHiddenAndLeavesItHidden) {
    // The 14 checks, 0.1 s apart, reach past the 12 repeats, so they cover the changes as well as
    // the state left at the end.
    Presenter p(R"({"DeltaTime": 0.1, "RandomOrder": true, "Repeat": 12})", 4);
    p.Wait(0.1f);
    p.PressR();
    for (int step = 0; step < 14; ++step) {
        const std::string shown = p.Shown();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '0'), 1) << shown;
        p.Wait(0.1f);
    }
    // rand(0, n - 1) never draws the last child.
    EXPECT_EQ(p.Shown().back(), '1');
}

TEST(VariantPresenter, OneChildIsOnlyEverShown) {
    // Both sequences begin at a second child, which is absent here, so the gap has nothing to
    // hide.
    Presenter gap(R"({})", 1);
    gap.PressR();
    EXPECT_EQ(gap.Shown(), "1");
    Presenter reveal(R"({"StartInvisible": true})", 1);
    reveal.PressR();
    reveal.Wait(0.5f);
    EXPECT_EQ(reveal.Shown(), "0");  // hidden first, and the reveal has nothing to step to
}

TEST(CityViews, TheMenuButtonGivesThePointerBack) {
    test::TestEngine t;
    t.WriteAsset("scenes/c.json", R"({"objects": [
        {"id": "w", "name": "Walker"}, {"id": "f", "name": "Flyer", "active": false},
        {"name": "Views", "components": [{"type": "CityViewSwitch", "fields": {"walker": "#w", "flyer": "#f"}}]}]})");
    auto scene = t.LoadScene("scenes/c.json");
    auto* views = scene->Find("Views")->Find<CityViewSwitch>();
    views->Switch();  // as the walker and the flyer do, it takes the pointer
    // Without a locked pointer here, the check after ToMenu() would prove nothing.
    ASSERT_TRUE(t.engine->input().pointerLocked);
    views->ToMenu();
    EXPECT_FALSE(t.engine->input().pointerLocked);
}

TEST(CityWalker, APinnedWalkerIsPutBackEveryStepAndMoveblePutsItFree) {
    test::TestEngine t;
    t.WriteAsset("scenes/w.json", R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
        {"name": "Walker", "position": [0, 1, 0], "components": [
          {"type": "Rigidbody", "fields": {"mass": 70, "freezeRotation": true}}, {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}},
          {"type": "AN_HeroController", "fields": {"MoveSpeed": 5, "Immoveble": true, "HideCursor": false}}]}]})");
    auto scene = t.LoadScene("scenes/w.json");
    auto* hero = scene->Find("Walker")->Find<AN_HeroController>();
    // The axis stays held through both runs. At speed 5 a free walker covers about 5 units in 60
    // steps, and a single step is 5 / 60 = 0.083.
    t.engine->input().SetAxis("Vertical", 1.0f);
    test::TestEngine::Run(*scene, 60);
    EXPECT_NEAR(hero->transform().position().z, 0.0f, 0.15f);  // one step's drift at most
    EXPECT_FALSE(t.engine->input().pointerLocked);
    // Moveble() takes the pointer even though HideCursor is false.
    hero->Moveble();
    EXPECT_TRUE(t.engine->input().pointerLocked);
    test::TestEngine::Run(*scene, 60);
    EXPECT_GT(hero->transform().position().z, 4.0f);
}

}  // namespace
}  // namespace dustrun

namespace dustrun {
namespace {

TEST(TownHiding, ChildrenHideAtTheirQualityLevelAndComeBackAtAnother) {
    test::TestEngine t;
    t.WriteAsset("scenes/q.json", R"({"objects": [{"name": "Town", "components": [
        {"type": "QualityHide", "fields": {"hideAtLevel": 1}}], "children": [{"name": "A"}, {"name": "B"}]}]})");
    auto scene = t.LoadScene("scenes/q.json");
    auto& quality = t.engine->graphics().quality;
    // The component picks a new level up on the next step, so each change is followed by one.
    // Level 2 shows the children again: the level must equal hideAtLevel, not just reach it.
    quality.SetQualityLevel(0);
    test::TestEngine::Run(*scene, 1);
    EXPECT_TRUE(scene->Find("Town/A")->active());
    quality.SetQualityLevel(1);
    test::TestEngine::Run(*scene, 1);
    EXPECT_FALSE(scene->Find("Town/A")->active());
    EXPECT_FALSE(scene->Find("Town/B")->active());
    quality.SetQualityLevel(2);
    test::TestEngine::Run(*scene, 1);
    EXPECT_TRUE(scene->Find("Town/B")->active());
}

}  // namespace
}  // namespace dustrun
