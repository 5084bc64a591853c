/*
 * Checks where UI elements land on the screen, in what order they draw and which button a point
 * reaches. Each test builds a scene from Json, sometimes switches objects off by path, then lays
 * the scene out for a given window size and compares exact pixel rectangles, names or hits. Sizes
 * in the scene data are reference pixels, which the window's scale turns into screen pixels.
 */
#include "platform/ui/ui_layout.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/json_scene.h"
#include "platform/ui/ui_json.h"

namespace dustrun {
namespace {

using test::ButtonOf;
using test::CanvasNode;
using test::ImageOf;
using test::JsonScene;
using test::RectOf;
using test::TextOf;
using test::UiNode;

// Returns the first match, or null when the object has no element in the layout. The pointer
// refers into the vector, so the layout must be kept in a variable while the result is used.
const ScreenRect* RectOfObject(const std::vector<UiElement>& layout, const std::string& name) {
    for (const UiElement& e : layout)
        if (e.object->name == name) return &e.rect;
    return nullptr;
}

struct AnchorCase {
    const char* anchor;
    ScreenRect full;  // 1280 x 720 window: scale 1
    ScreenRect half;  // 640 x 720 window: scale 0.5, the canvas is narrower than it is tall
};

// A 100 x 50 element offset by (10, 20) reference pixels.
const AnchorCase kAnchorCases[] = {
    {"center", {600, 355, 100, 50}, {300, 357.5f, 50, 25}},
    {"top-left", {10, 20, 100, 50}, {5, 10, 50, 25}},
    {"top", {600, 20, 100, 50}, {300, 10, 50, 25}},
    {"top-right", {1190, 20, 100, 50}, {595, 10, 50, 25}},
    {"left", {10, 355, 100, 50}, {5, 357.5f, 50, 25}},
    {"right", {1190, 355, 100, 50}, {595, 357.5f, 50, 25}},
    {"bottom-left", {10, 690, 100, 50}, {5, 705, 50, 25}},
    {"bottom", {600, 690, 100, 50}, {300, 705, 50, 25}},
    {"bottom-right", {1190, 690, 100, 50}, {595, 705, 50, 25}},
};

TEST(UiLayout, AnchorsPlaceRectanglesAtBothWindowSizes) {
    // All nine elements share one canvas and one offset, and each is named after its anchor so
    // that its rectangle can be looked up by that name.
    Json elements = Json::array();
    for (const AnchorCase& c : kAnchorCases)
        elements.push_back(UiNode(c.anchor, {RectOf(c.anchor, 10, 20, 100, 50), ImageOf()}));
    JsonScene s(Json::array({CanvasNode("Canvas", elements)}));

    // Offsets move right and down whatever the anchor is. For "bottom-right" at full size, x is
    // 1280 - 100 + 10 = 1190 and y is 720 - 50 + 20 = 690. In the narrow window size and offset
    // are halved first, so x is 640 - 50 + 5 = 595 and y is 720 - 25 + 10 = 705.
    auto full = LayoutUi(s.scene(), 1280, 720);
    auto half = LayoutUi(s.scene(), 640, 720);
    for (const AnchorCase& c : kAnchorCases) {
        SCOPED_TRACE(c.anchor);
        ASSERT_TRUE(RectOfObject(full, c.anchor));
        EXPECT_EQ(*RectOfObject(full, c.anchor), c.full);
        EXPECT_EQ(*RectOfObject(half, c.anchor), c.half);
    }
}

TEST(UiLayout, ChildrenSitInTheirParentAndFillItWithoutARect) {
    JsonScene s(Json::array({CanvasNode(
        "Canvas", {UiNode("Panel", {RectOf("bottom-right", -20, -20, 400, 200), ImageOf()},
                          {UiNode("Corner", {RectOf("top-left", 10, 10, 50, 40), ImageOf()}),
                           UiNode("Group", Json::array(),  // no rect, nothing drawn: passes through
                                  {UiNode("Label", {TextOf("fills the panel")})})})})}));

    auto layout = LayoutUi(s.scene(), 1920, 1080);  // scale 1.5
    ASSERT_TRUE(RectOfObject(layout, "Panel") && RectOfObject(layout, "Corner") &&
                RectOfObject(layout, "Label"));
    // The panel is 400 x 200 at scale 1.5, so 600 x 300, and its offset of -20 becomes -30: x is
    // 1920 - 600 - 30 = 1290 and y is 1080 - 300 - 30 = 750. The corner adds 15 to both.
    EXPECT_EQ(*RectOfObject(layout, "Panel"), (ScreenRect{1290, 750, 600, 300}));
    EXPECT_EQ(*RectOfObject(layout, "Corner"), (ScreenRect{1305, 765, 75, 60}));
    EXPECT_EQ(*RectOfObject(layout, "Label"), (ScreenRect{1290, 750, 600, 300}));
    EXPECT_FALSE(RectOfObject(layout, "Group"));
}

TEST(UiLayout, DrawsCanvasesBySortOrderAndParentsBeforeChildren) {
    // The canvas with the higher sort order is listed first, so plain scene order would give a
    // different result from the expected one.
    JsonScene s(Json::array({
        CanvasNode("Top", {UiNode("Popup", {ImageOf()})}, 5),
        CanvasNode("Base", {UiNode("Panel", {ImageOf()}, {UiNode("Inside", {ImageOf()})}),
                            UiNode("Hidden", {ImageOf()}), UiNode("After", {ImageOf()})}),
    }));
    s.Find("Base/Hidden").SetActive(false);

    std::vector<std::string> order;
    for (const UiElement& e : LayoutUi(s.scene(), 1280, 720)) order.push_back(e.object->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Panel", "Inside", "After", "Popup"}));
}

// The hit-test scene, in a 1280 x 720 reference (scale 1 at that window size).
class UiHitTest : public ::testing::Test {
  protected:
    // Later siblings draw over earlier ones, so the order of this list matters as much as the
    // rectangles. "Hidden" covers "Visible" exactly, "Glass" covers "Under", and "High" and "Low"
    // share a rectangle on different canvases.
    UiHitTest()
        : s_(Json::array({
              CanvasNode("Over", {UiNode("High", {RectOf("right", 0, 0, 100, 100), ButtonOf()})},
                         1),
              CanvasNode(
                  "Canvas",
                  {UiNode("Back", {RectOf("center", 0, 0, 200, 100), ImageOf(), ButtonOf()},
                          {UiNode("Caption", {TextOf("Back")})}),
                   UiNode("Front", {RectOf("center", 0, 0, 100, 50), ButtonOf()}),
                   UiNode("Panel", {RectOf("top-left", 0, 0, 300, 300), ImageOf()},
                          {UiNode("Inner", {RectOf("top-left", 10, 10, 50, 50), ButtonOf()})}),
                   UiNode("Locked", {RectOf("top-right", 0, 0, 100, 100), ButtonOf(false)}),
                   UiNode("Visible", {RectOf("bottom-left", 0, 0, 100, 100), ButtonOf()}),
                   UiNode("Hidden", {RectOf("bottom-left", 0, 0, 100, 100), ButtonOf()}),
                   UiNode("Under", {RectOf("bottom-right", 0, 0, 100, 100), ButtonOf()}),
                   UiNode("Glass", {RectOf("bottom-right", 0, 0, 200, 200), ImageOf(false)}),
                   UiNode("Low", {RectOf("right", 0, 0, 100, 100), ButtonOf()})}),
          })) {
        s_.Find("Canvas/Hidden").SetActive(false);
    }

    std::string HitAt(int width, int height, Vec2 p) {
        Button* b = UiElementAt(s_.scene(), width, height, p);
        return b ? b->object().name : "nothing";
    }

    JsonScene s_;
};

TEST_F(UiHitTest, TopmostUsableButtonUnderThePointWins) {
    struct Case {
        Vec2 point;
        const char* expected;
        const char* why;
    };
    // "Back" spans x 540 to 740 and y 310 to 410, and "Front" spans x 590 to 690 and y 335 to 385.
    // A rectangle owns its left edge but not its right one, which is why 540 hits and 740 misses.
    const Case cases[] = {
        {{640, 360}, "Front", "later sibling is on top"},
        {{560, 360}, "Back", "outside the front button"},
        {{540, 360}, "Back", "left edge belongs to the rect"},
        {{740, 360}, "nothing", "right edge does not"},
        {{200, 200}, "nothing", "a panel image blocks what is under it"},
        {{30, 30}, "Inner", "a child draws over its panel"},
        {{1230, 50}, "nothing", "not interactable, and it still blocks"},
        {{50, 670}, "Visible", "an inactive button on top is not hit"},
        {{1230, 670}, "Under", "an image that does not block lets presses through"},
        {{1230, 360}, "High", "a canvas of higher sort order is on top"},
        {{900, 100}, "nothing", "empty screen"},
    };
    for (const Case& c : cases) EXPECT_EQ(HitAt(1280, 720, c.point), c.expected) << c.why;
    // The scale is 0.5 here, so these points match (640, 360) and (560, 360) at full size.
    EXPECT_EQ(HitAt(640, 360, {320, 180}), "Front") << "at half the size";
    EXPECT_EQ(HitAt(640, 360, {280, 180}), "Back") << "at half the size";
}

// Disabling the button component leaves the object's other components working. "Front" has only a
// button, so the press falls through it, while "Back" also has an image that goes on blocking.
TEST_F(UiHitTest, ADisabledButtonIsNotHitButStillBlocks) {
    s_.Get<Button>("Canvas/Front").SetEnabled(false);
    EXPECT_EQ(HitAt(1280, 720, {640, 360}), "Back");  // no image: nothing left of it to block
    s_.Get<Button>("Canvas/Back").SetEnabled(false);
    EXPECT_EQ(HitAt(1280, 720, {560, 360}), "nothing");  // its image still covers the spot
}

}  // namespace
}  // namespace dustrun
