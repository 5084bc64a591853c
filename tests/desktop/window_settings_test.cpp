#include "desktop/window_settings.h"

#include <gtest/gtest.h>

#include "platform/save/save_store.h"
#include "support/temp_dir.h"

namespace dustrun {
namespace {

// Whatever the window keys hold, the window opens: a value out of range or of the wrong type
// reads as the default, a good one as itself.
TEST(WindowSettings, ReadsGoodValuesAndDefaultsForTheRest) {
    struct Case {
        const char* width;
        const char* frameCap;
        const char* vsync;
        int wantWidth;
        int wantCap;
        bool wantVsync;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 800, -1, true},  // nothing saved yet
        {"1000", "120", "false", 1000, 120, false},
        {"1000", "0", "true", 1000, 0, true},  // unlimited
        {"100", "75", "1", 800, -1, true},     // too small, not an offered cap, not a bool
        {"99999", "-1", "false", 800, -1, false},
        {"\"wide\"", "60.0", "false", 800, 60, false},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        auto put = [&](std::string_view key, const char* text) {
            if (text) dir.Write(std::string(key), text);
        };
        put(windowkey::kWidth, c.width);
        put(windowkey::kFrameCap, c.frameCap);
        put(windowkey::kVsync, c.vsync);
        SaveStore save(dir.path());
        WindowSettings s = WindowSettings::Load(save, 800, 600);
        SCOPED_TRACE(c.width ? c.width : "none");
        EXPECT_EQ(s.width, c.wantWidth);
        EXPECT_EQ(s.height, 600);
        EXPECT_EQ(s.presentation.frameCap, c.wantCap);
        EXPECT_EQ(s.presentation.vsync, c.wantVsync);
        EXPECT_FALSE(s.fullscreen);
    }
}

}  // namespace
}  // namespace dustrun
