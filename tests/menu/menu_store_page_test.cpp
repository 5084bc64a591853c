// The store button on the shipped menu: when the system opens no browser, the player is told,
// with the address; when it opens one, nothing is in the way. The system's verdict may come
// frames later, and the menu may be gone by then.
#include <gtest/gtest.h>

#include <optional>

#include "menu/mainmenuescript.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/system/url_opener.h"
#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

struct StoreMenu {
    test::TestEngine env{DUSTRUN_DEFAULT_ASSETS};
    Engine& engine = *env.engine;
    std::string asked;
    std::optional<bool> verdict;  // what the system has said so far

    StoreMenu() {
        engine.scenes().LoadNow(0);
        Frames(2);
        engine.urls().SetLauncher([this](const std::string& url) -> UrlOpener::Verdict {
            asked = url;
            return [this] { return verdict; };
        });
    }
    Scene& menu() { return *engine.scenes().current(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(FrameClock::kFrameSeconds);
    }
    void PressStore() { menu().Find("Menu")->Find<mainmenuescript>()->openstorepage(); }
    bool NoticeShown() { return menu().Find("Canvas/StoreNotice")->activeInScene(); }
};

TEST(MenuStorePage, TheStoreButtonSaysWhenNoBrowserCouldBeOpened) {
    for (bool opens : {true, false}) {
        StoreMenu m;
        m.PressStore();
        EXPECT_EQ(m.asked, "https://example.org/dustrun");
        m.Frames(3);
        EXPECT_FALSE(m.NoticeShown()) << "nothing said yet while the system decides";
        m.verdict = opens;
        m.Frames(1);
        EXPECT_EQ(m.NoticeShown(), !opens);
        if (!opens) {
            EXPECT_EQ(m.menu().Find("Canvas/StoreNotice/Text")->Find<Text>()->text,
                      "No web browser could be opened. The store page is at "
                      "https://example.org/dustrun");
        }
        EXPECT_FALSE(m.engine.urls().deciding());
    }
}

TEST(MenuStorePage, AVerdictAfterTheMenuHasGoneIsDropped) {
    StoreMenu m;
    m.PressStore();
    m.engine.scenes().LoadNow(0);  // a fresh menu; the one that asked is gone
    m.verdict = false;
    m.Frames(1);
    EXPECT_FALSE(m.engine.urls().deciding());
    EXPECT_FALSE(m.NoticeShown()) << "the new menu did not ask";
}

}  // namespace
}  // namespace dustrun
