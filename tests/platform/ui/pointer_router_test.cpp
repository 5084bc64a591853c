/*
 * Checks how PointerRouter turns numbered pointers going down and up into Press, Release and Click
 * on buttons. Down ties a pointer to the button under it, or to none, and Up ends that tie,
 * clicking only when the pointer lifts over the button it went down on. Notes on a probe record
 * the order of calls. The last test builds its own two scenes, so that a button's release can ask
 * for a scene change in the middle of a lift.
 */
#include "platform/ui/pointer_router.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/json_scene.h"
#include "platform/ui/ui_json.h"
#include "platform/ui/ui_probe.h"

namespace dustrun {
namespace {

using test::ButtonOf;
using test::CanvasNode;
using test::JsonScene;
using test::Note;
using test::UiNode;
using test::UiProbe;
using Calls = std::vector<std::string>;

Json NotingButton(const std::string& name) {
    return UiNode(name, {ButtonOf(true, {{"onClick", {Note(name + " click")}},
                                         {"onPress", {Note(name + " press")}},
                                         {"onRelease", {Note(name + " release")}}})});
}

class PointerRouterTest : public ::testing::Test {
  protected:
    PointerRouterTest()
        : s_(Json::array(
              {test::ProbeNode(), CanvasNode("Canvas", {NotingButton("A"), NotingButton("B")})})),
          a_(&s_.Get<Button>("Canvas/A")),
          b_(&s_.Get<Button>("Canvas/B")) {}

    const Calls& calls() { return s_.Get<UiProbe>("Probe").calls; }

    JsonScene s_;
    Button* a_;
    Button* b_;
    // Declared after the scene, so it is destroyed before the buttons it may still hold.
    PointerRouter router_;
};

TEST_F(PointerRouterTest, LiftingOverTheButtonReleasesThenClicks) {
    router_.Down(1, a_);
    EXPECT_TRUE(a_->pressed());
    router_.Up(1, a_);
    EXPECT_EQ(calls(), (Calls{"A press", "A release", "A click"}));
    EXPECT_FALSE(router_.Holding(1));
}

TEST_F(PointerRouterTest, LiftingElsewhereReleasesWithoutAClick) {
    router_.Down(1, a_);
    router_.Up(1, b_);
    router_.Down(2, nullptr);  // went down on nothing: lifting on a button is no click
    router_.Up(2, b_);
    EXPECT_EQ(calls(), (Calls{"A press", "A release"}));
}

TEST_F(PointerRouterTest, FingersHoldButtonsIndependently) {
    router_.Down(1, a_);
    router_.Down(2, b_);
    // A is already pressed by pointer 1, so this adds no second "A press"; A lets go only when
    // both 1 and 3 have lifted.
    router_.Down(3, a_);  // a second finger on A
    router_.Up(1, nullptr);
    EXPECT_TRUE(a_->pressed()) << "the other finger still holds it";
    EXPECT_TRUE(b_->pressed());
    router_.Up(3, nullptr);
    EXPECT_FALSE(a_->pressed());
    EXPECT_EQ(calls(), (Calls{"A press", "B press", "A release"}));
    // Pointer 2 never lifted, so B is still held until this call.
    router_.ReleaseAll();
    EXPECT_FALSE(b_->pressed());
}

TEST_F(PointerRouterTest, ADestroyedButtonIsForgotten) {
    router_.Down(1, a_);
    // From here a_ points to a destroyed button, so the lift passes nullptr and the router must
    // not reach for the old one.
    s_.scene().DestroyNow(&a_->object());
    router_.Up(1, nullptr);
    EXPECT_FALSE(router_.Holding(1));
}

TEST(PointerRouterSceneSwitch, AClickThatLoadsASceneTouchesNothingAfterwards) {
    // The argument 1 is the index of the scene to load, the one holding the "Next" canvas.
    Json loader = {{"target", "#probe/UiProbe"}, {"method", "LoadScene"}, {"arg", 1}};
    JsonScene s(std::vector<Json>{
        Json::array(
            {test::ProbeNode(),
             CanvasNode("Canvas",
                        {UiNode("Go", {ButtonOf(true, {{"onRelease", {loader, Note("after")}},
                                                       {"onClick", {Note("click")}}})})})}),
        Json::array({CanvasNode("Next", Json::array())}),
    });
    PointerRouter router;
    Button* go = &s.Get<Button>("Canvas/Go");
    router.Down(1, go);
    // Release runs before the click, so the load has already been requested when the remaining
    // calls run.
    router.Up(1, go);
    EXPECT_EQ(s.engine().scenes().activeIndex(), 0) << "the switch waits for the end of a frame";
    // This frame carries out the switch and destroys the first scene, so go must not be used
    // afterwards.
    s.engine().Tick(1.0f / 60.0f);
    EXPECT_EQ(s.engine().scenes().activeIndex(), 1);
    EXPECT_FALSE(router.Holding(1));
}

}  // namespace
}  // namespace dustrun
