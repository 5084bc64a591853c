// The city's hint of its keys lies clear of the on-screen buttons, at every window shape the
// game supports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_layout.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// Loads the shipped city scene once, lays its UI out again for each window size and compares the
// hint's rectangle with that of each button collected. The comparison is strict, so rectangles
// that merely share an edge do not overlap: one ending at x = 100 is clear of one starting there.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(CityHint, TheKeysHintCoversNoButton) {
    test::TestEngine env(DUSTRUN_DEFAULT_ASSETS);
    auto scene = env.LoadScene("scenes/city.json", 3);
    test::TestEngine::Run(*scene, 2);
    for (auto [w, h] : {std::pair{1280, 720}, {800, 600}, {1920, 1080}, {2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ScreenRect hint;
        std::vector<const UiElement*> buttons;
        // The button pointers below point into this vector, so it must outlive them and stay
        // unchanged.
        const std::vector<UiElement> layout = LayoutUi(*scene, w, h);
        for (const UiElement& e : layout) {
            if (e.object->name == "KeysHint") hint = e.rect;
            if (e.button && e.ownControl) buttons.push_back(&e);
        }
        ASSERT_GT(hint.width, 0.0f) << "the hint shows when the city opens";
        ASSERT_GE(buttons.size(), 7u);
        for (const UiElement* b : buttons)
            EXPECT_FALSE(Overlap(hint, b->rect)) << b->object->Path();
    }
}

}  // namespace
}  // namespace dustrun
