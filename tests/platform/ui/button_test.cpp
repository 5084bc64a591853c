/*
 * Drives a Button through Press, Release and Click in a scene built from JSON, and judges it by
 * the notes its calls leave on a probe. Button A sits under a panel that can be hidden, while B
 * hangs directly on the canvas. Each test compares the whole list of notes, so a missing, repeated
 * or reordered call fails it.
 */
#include "platform/ui/button.h"

#include <gtest/gtest.h>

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
    return UiNode(name,
                  {ButtonOf(true, {{"onClick", {Note(name + " click"), Note(name + " click 2")}},
                                   {"onPress", {Note(name + " press")}},
                                   {"onRelease", {Note(name + " release")}}})});
}

class ButtonTest : public ::testing::Test {
  protected:
    ButtonTest()
        : s_(Json::array({test::ProbeNode(),
                          CanvasNode("Canvas", {UiNode("Panel", Json::array(), {NotingButton("A")}),
                                                NotingButton("B")})})),
          a_(s_.Get<Button>("Canvas/Panel/A")),
          b_(s_.Get<Button>("Canvas/B")),
          calls_(s_.Get<UiProbe>("Probe").calls) {}

    // Must stay the first member: the references below are initialised from it, in declaration
    // order.
    JsonScene s_;
    Button& a_;
    Button& b_;
    // Refers to the probe's own list, so later notes show up without fetching it again.
    const Calls& calls_;
};

TEST_F(ButtonTest, ClickRunsOnlyTheClickCallsInOrder) {
    a_.Click();
    EXPECT_EQ(calls_, (Calls{"A click", "A click 2"}));
    EXPECT_FALSE(a_.pressed());
}

TEST_F(ButtonTest, PressHoldsUntilReleasedAndRepeatsDoNothing) {
    a_.Press();
    a_.Press();
    EXPECT_TRUE(a_.pressed());
    a_.Release();
    a_.Release();
    EXPECT_FALSE(a_.pressed());
    EXPECT_EQ(calls_, (Calls{"A press", "A release"}));
}

TEST_F(ButtonTest, SeveralButtonsAreHeldAtOnce) {
    a_.Press();
    b_.Press();
    a_.Release();
    EXPECT_FALSE(a_.pressed());
    EXPECT_TRUE(b_.pressed());
    EXPECT_EQ(calls_, (Calls{"A press", "B press", "A release"}));
}

TEST_F(ButtonTest, NotInteractableIgnoresPressAndClickButLetsGo) {
    a_.Press();
    a_.interactable = false;
    a_.Click();
    // A is still held, so this press would add nothing in any case; B, not held, shows below that
    // a press is refused.
    a_.Press();
    a_.Release();
    b_.interactable = false;
    b_.Press();
    EXPECT_EQ(calls_, (Calls{"A press", "A release"}));
    EXPECT_FALSE(b_.pressed());
}

TEST_F(ButtonTest, HidingAHeldButtonReleasesIt) {
    a_.Press();
    // Hides the parent, not the button itself; the release must still come, and its note with it.
    s_.Find("Canvas/Panel").SetActive(false);
    EXPECT_FALSE(a_.pressed());
    a_.Click();  // hidden: ignored
    a_.Press();
    EXPECT_EQ(calls_, (Calls{"A press", "A release"}));
}

TEST_F(ButtonTest, RegisteredMethodsAndStateAreWhatScenariosUse) {
    const TypeInfo* type = TypeRegistry::Global().Find("Button");
    ASSERT_TRUE(type);
    // Click comes while the button is held, so its two notes fall between press and release.
    for (const char* name : {"Press", "Click", "Release"}) {
        const MethodInfo* m = type->FindMethod(name);
        ASSERT_TRUE(m) << name;
        m->invoke(type->toObject(&a_), Json());
    }
    EXPECT_EQ(calls_, (Calls{"A press", "A click", "A click 2", "A release"}));
    const FieldInfo* pressed = type->FindField("pressed");
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(pressed->readOnly);
    // Here write hands back the field's value, which is false because the loop ended with Release.
    EXPECT_EQ(pressed->write(type->toObject(&a_)), false);
}

}  // namespace
}  // namespace dustrun
