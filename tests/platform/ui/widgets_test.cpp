// Toggles, sliders, drop-downs and pop-ups: values, change calls from scene data, pointers and
// keyboard focus.
#include <gtest/gtest.h>

#include "platform/core/type_registry.h"
#include "platform/input/input_state.h"
#include "platform/ui/button.h"
#include "platform/ui/control_pointers.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/json_scene.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_json.h"

namespace dustrun {
namespace {

using test::CanvasNode;
using test::JsonScene;
using test::RectOf;
using test::UiNode;

// Records the values the controls pass.
class ValueRecorder : public Component {
  public:
    // One list of Json holds bools, numbers and strings together, so a test can compare values and
    // call order at once.
    std::vector<Json> got;
    void OnBool(bool v) { got.push_back(v); }
    void OnFloat(float v) { got.push_back(v); }
    void OnInt(int v) { got.push_back(v); }
    void OnClick() { got.push_back("click"); }
};

// The registry is global and outlives a single test, so the flag keeps the type from being added
// twice in one run. Each test calls this before it builds its scene, because the scene data names
// the type.
void RegisterRecorder() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry::Global()
        .AddComponentType<ValueRecorder>("TestValueRecorder")
        .Method("OnBool", &ValueRecorder::OnBool)
        .Method("OnFloat", &ValueRecorder::OnFloat)
        .Method("OnInt", &ValueRecorder::OnInt)
        .Method("OnClick", &ValueRecorder::OnClick);
}

// The target refers to the object with id "rec" that Controls adds. Without an argument the key is
// left out and the control's own value is passed; with one, as in Call("OnInt", 5) on a button,
// the recorder gets 5.
Json Call(const char* method, Json arg = Json()) {
    Json c = {{"target", "#rec/TestValueRecorder"}, {"method", method}};
    if (!arg.is_null()) c["arg"] = arg;
    return c;
}

// A canvas with a toggle, a slider, a drop-down and a button, side by side at 1280 x 720.
Json Controls(bool navigation = true) {
    // The tests press at fixed points, so these rectangles and their coordinates belong together:
    // the toggle spans x 0 to 200, the slider 300 to 520 and the drop-down 600 to 800, all at y 0
    // to 60, with the button at y 200 to 260. The drop-down has two calls, so each change of its
    // value records the index and then "click".
    Json canvas = CanvasNode(
        "Canvas",
        Json::array({
            UiNode("Toggle",
                   {RectOf("top-left", 0, 0, 200, 60),
                    {{"type", "Toggle"}, {"fields", {{"onValueChanged", {Call("OnBool")}}}}}}),
            UiNode("Slider", {RectOf("top-left", 300, 0, 220, 60),
                              {{"type", "Slider"},
                               {"fields",
                                {{"minValue", 1},
                                 {"maxValue", 2},
                                 {"wholeNumbers", true},
                                 {"value", 1},
                                 {"onValueChanged", {Call("OnFloat")}}}}}}),
            UiNode("Drop", {RectOf("top-left", 600, 0, 200, 60),
                            {{"type", "Dropdown"},
                             {"fields",
                              {{"options", {"Steering", "Touch", "Tilt"}},
                               {"itemHeight", 50},
                               {"onValueChanged", {Call("OnInt"), Call("OnClick", Json())}}}}}}),
            UiNode("Button", {RectOf("top-left", 0, 200, 200, 60),
                              {{"type", "Button"}, {"fields", {{"onClick", {Call("OnClick")}}}}}}),
        }));
    // CanvasNode has no parameter for this field, so it is set afterwards on the canvas component,
    // the first and only one in that node.
    canvas["components"][0]["fields"]["keyboardNavigation"] = navigation;
    Json rec = {{"id", "rec"}, {"name", "Rec"}, {"components", {{{"type", "TestValueRecorder"}}}}};
    // The canvas must stay at index 1, since the pop-up tests add their nodes through scene[1].
    return Json::array({rec, canvas});
}

TEST(Widgets, ControlsPassTheirValueOnlyWhenItChanges) {
    RegisterRecorder();
    JsonScene s(Controls());
    auto& rec = s.Get<ValueRecorder>("Rec");
    auto& toggle = s.Get<Toggle>("Canvas/Toggle");
    auto& slider = s.Get<Slider>("Canvas/Slider");
    auto& drop = s.Get<Dropdown>("Canvas/Drop");
    // The toggle starts off, so this call changes nothing and records nothing.
    toggle.SetIsOn(false);
    toggle.SetIsOn(true);
    slider.SetValue(1.4f);  // rounds to 1: no change
    slider.SetValue(7.0f);  // clamped to 2
    drop.SetValue(9);       // clamped to 2
    drop.SetValue(2);
    // Six calls leave three changes: one each from the toggle, the slider and the drop-down, whose
    // second call adds the "click".
    EXPECT_EQ(Json(rec.got), Json({true, 2.0f, 2, "click"}));
    EXPECT_EQ(drop.caption(), "Tilt");
}

TEST(Widgets, PointersWorkTogglesSlidersAndOpenLists) {
    RegisterRecorder();
    JsonScene s(Controls());
    auto& rec = s.Get<ValueRecorder>("Rec");
    ControlPointers pointers;
    // The layout is built again before the release, because the press may have changed what is on
    // screen. The lambda returns nothing, as ASSERT_TRUE requires, and a failure there leaves only
    // the lambda.
    auto tap = [&](Vec2 p) {
        auto layout = LayoutUi(s.scene(), 1280, 720);
        ASSERT_TRUE(pointers.Down(layout, 1, p));
        pointers.Up(LayoutUi(s.scene(), 1280, 720), 1, p);
    };
    tap({100, 30});
    EXPECT_TRUE(s.Get<Toggle>("Canvas/Toggle").isOn);
    // Down near the left end, dragged to the right end.
    auto layout = LayoutUi(s.scene(), 1280, 720);
    // A press at 335 is near the left end and keeps the value at 1, so nothing is recorded yet. At
    // 515 the whole-number slider reaches 2, which gives the single 2.0 in the final list.
    ASSERT_TRUE(pointers.Down(layout, 2, {335, 30}));
    pointers.Move(2, {515, 30});
    pointers.Up(layout, 2, {515, 30});
    EXPECT_EQ(s.Get<Slider>("Canvas/Slider").value, 2.0f);
    tap({700, 30});
    ASSERT_TRUE(s.Get<Dropdown>("Canvas/Drop").expanded());
    // The list opens below the control at y 60 with entries 50 high, so the second entry spans y
    // 110 to 160 and 135 is its middle.
    tap({700, 60 + 50 + 25});  // the second entry
    EXPECT_FALSE(s.Get<Dropdown>("Canvas/Drop").expanded());
    EXPECT_EQ(s.Get<Dropdown>("Canvas/Drop").value, 1);
    tap({700, 30});
    // The press must still count as taken, since tap asserts that Down returns true even out here.
    tap({1000, 600});  // outside the list: closes it, chooses nothing
    EXPECT_FALSE(s.Get<Dropdown>("Canvas/Drop").expanded());
    EXPECT_EQ(Json(rec.got), Json({true, 2.0f, 1, "click"}));
}

TEST(Widgets, AControlDestroyedUnderAPointerOrTheFocusIsLetGo) {
    RegisterRecorder();
    JsonScene s(Controls());
    ControlPointers pointers;
    auto layout = LayoutUi(s.scene(), 1280, 720);
    ASSERT_TRUE(pointers.Down(layout, 1, {335, 30}));  // the slider
    ASSERT_TRUE(pointers.Down(layout, 2, {100, 30}));  // the toggle
    UiFocus focus;
    InputState in;
    in.SetKey("right", true);
    focus.Update(layout, in);
    ASSERT_EQ(focus.focused()->name, "Toggle");
    // This is a copy, not a reference, so it keeps the calls made before the controls are
    // destroyed and can be compared with the list afterwards.
    const auto got = s.Get<ValueRecorder>("Rec").got;
    s.scene().DestroyNow(s.scene().Find("Canvas/Slider"));
    s.scene().DestroyNow(s.scene().Find("Canvas/Toggle"));
    pointers.Move(1, {515, 30});
    // A pointer that went down on a control still counts as taken when it is released, even though
    // the control is gone.
    EXPECT_TRUE(pointers.Up(layout, 1, {515, 30}));
    EXPECT_TRUE(pointers.Up(layout, 2, {100, 30}));
    EXPECT_EQ(Json(s.Get<ValueRecorder>("Rec").got), Json(got)) << "nothing destroyed was worked";
    EXPECT_EQ(focus.focused(), nullptr);
    EXPECT_FALSE(focus.visible());
    // The key is released and the frames are ended so that the next SetKey counts as a new press
    // rather than a key still held.
    in.EndFrame();
    in.SetKey("right", false);
    in.EndFrame();
    in.SetKey("right", true);
    focus.Update(LayoutUi(s.scene(), 1280, 720), in);
    EXPECT_EQ(focus.focused()->name, "Drop") << "the next key starts again from what is left";
}

TEST(Widgets, APopupTakesPressesAndFocusFromWhatLiesUnder) {
    RegisterRecorder();
    Json scene = Controls();
    // The pop-up is added as the canvas's last child, so it draws over the other controls.
    scene[1]["children"].push_back(
        UiNode("Popup", {RectOf("center", 0, 0, 400, 300), {{"type", "Popup"}}},
               Json::array({UiNode(
                   "Ok", {RectOf("center", 0, 0, 200, 60),
                          {{"type", "Button"}, {"fields", {{"onClick", {Call("OnInt", 5)}}}}}})})));
    JsonScene s(scene);
    auto layout = LayoutUi(s.scene(), 1280, 720);
    // The point is inside the button but outside the pop-up's own rectangle, which spans x 440 to
    // 840 and y 210 to 510. The pop-up therefore blocks beyond its own bounds.
    EXPECT_EQ(ControlAt(layout, {100, 230}).button, nullptr) << "the button under the backdrop";
    auto list = FocusCandidates(layout);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->object->name, "Ok");

    UiFocus focus;
    InputState in;
    // The first key only brings the focus to "Ok"; Return in the next frame presses it, and its
    // bound argument 5 is what the recorder gets.
    in.SetKey("down", true);
    focus.Update(layout, in);
    in.EndFrame();
    in.SetKey("return", true);
    focus.Update(layout, in);
    EXPECT_EQ(Json(s.Get<ValueRecorder>("Rec").got), Json({5}));
}

TEST(Widgets, ArrowKeysMoveTheFocusAndWorkTheFocusedControl) {
    RegisterRecorder();
    JsonScene s(Controls());
    UiFocus focus;
    InputState in;
    // Each call is one whole frame with one key press. The key goes up before the frame ends, so
    // the same key can be pressed again in the next call.
    auto key = [&](const char* k) {
        in.SetKey(k, true);
        focus.Update(LayoutUi(s.scene(), 1280, 720), in);
        in.SetKey(k, false);
        in.EndFrame();
    };
    key("right");  // shows the focus on the first control
    ASSERT_EQ(focus.focused()->name, "Toggle");
    key("return");
    key("right");
    EXPECT_EQ(focus.focused()->name, "Slider");
    key("right");  // a focused slider takes Left and Right
    EXPECT_EQ(s.Get<Slider>("Canvas/Slider").value, 2.0f);
    // Tab leaves the slider, where Right would change the value instead of moving on.
    key("tab");
    key("space");  // opens the list
    // The list starts at index 0, so two steps down and Return choose index 2.
    key("down");
    key("down");
    key("return");
    EXPECT_EQ(s.Get<Dropdown>("Canvas/Drop").value, 2);
    EXPECT_EQ(Json(s.Get<ValueRecorder>("Rec").got), Json({true, 2.0f, 2, "click"}));

    // The same controls with keyboard navigation off must not take the focus from an arrow key.
    JsonScene hud(Controls(false));
    UiFocus none;
    in.SetKey("right", true);
    none.Update(LayoutUi(hud.scene(), 1280, 720), in);
    EXPECT_EQ(none.focused(), nullptr) << "a HUD's keys steer the car";
}

// While keys are in use, a view that opens puts the ring on its control marked FirstFocus (else
// its first) without a key; a pointer press hides it until the next key. Escape that closes a
// focused list is used up, so the panel behind it does not close too.
TEST(Widgets, AViewThatOpensStartsTheFocusOnItsFirstControl) {
    RegisterRecorder();
    Json scene = Controls();
    scene[1]["children"].push_back(UiNode(
        "Popup", {RectOf("center", 0, 0, 600, 300), {{"type", "Popup"}}},
        Json::array({UiNode("Yes", {RectOf("center", -150, 0, 200, 60), {{"type", "Button"}}}),
                     UiNode("No", {RectOf("center", 150, 0, 200, 60),
                                   {{"type", "Button"}},
                                   {{"type", "FirstFocus"}}})})));
    // The pop-up starts inactive, so the first frames see only the controls behind it, and
    // activating it later acts as a view opening.
    scene[1]["children"].back()["active"] = false;
    JsonScene s(scene);
    UiFocus focus;
    InputState in;
    // Passing null runs a frame without a key, which shows that the focus moves because the view
    // changed and not because of input.
    auto frame = [&](const char* k) {
        if (k) in.SetKey(k, true);
        focus.Update(LayoutUi(s.scene(), 1280, 720), in);
        if (k) in.SetKey(k, false);
        in.EndFrame();
    };
    frame("tab");
    ASSERT_EQ(focus.focused()->name, "Toggle");
    s.scene().Find("Canvas/Popup")->SetActive(true);
    frame(nullptr);
    ASSERT_TRUE(focus.visible());
    // "No" comes second in the pop-up, so only its FirstFocus component can put it ahead of "Yes".
    EXPECT_EQ(focus.focused()->name, "No") << "the pop-up's first control, shown at once";
    s.scene().Find("Canvas/Popup")->SetActive(false);
    frame(nullptr);
    EXPECT_EQ(focus.focused()->name, "Toggle") << "back on the view's first control";

    focus.PointerUsed();
    s.scene().Find("Canvas/Popup")->SetActive(true);
    frame(nullptr);
    EXPECT_FALSE(focus.visible()) << "a pointer player sees no ring";
    frame("escape");  // keys again: the next view shows it
    s.scene().Find("Canvas/Popup")->SetActive(false);
    frame(nullptr);
    EXPECT_TRUE(focus.visible());

    // The focus is back on the toggle, so two tabs pass the slider and reach the drop-down.
    frame("tab");
    frame("tab");
    ASSERT_EQ(focus.focused()->name, "Drop");
    frame("return");
    ASSERT_TRUE(s.Get<Dropdown>("Canvas/Drop").expanded());
    // This press is written out instead of going through frame, which would release the key and
    // end the frame before GetKeyDown could be checked.
    in.SetKey("padback", true);
    focus.Update(LayoutUi(s.scene(), 1280, 720), in);
    EXPECT_FALSE(s.Get<Dropdown>("Canvas/Drop").expanded());
    EXPECT_FALSE(in.GetKeyDown("padback")) << "used up by the list";
}

}  // namespace
}  // namespace dustrun
