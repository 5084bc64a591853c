// The store button on the shipped menu: when the system opens no browser, the player is told,
// with the address; when it opens one, nothing is in the way.
#include <gtest/gtest.h>

#include "menu/mainmenuescript.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/system/url_opener.h"
#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

TEST(MenuStorePage, TheStoreButtonSaysWhenNoBrowserCouldBeOpened) {
    for (bool opens : {true, false}) {
        test::TestEngine env(DUSTRUN_DEFAULT_ASSETS);
        Engine& engine = *env.engine;
        engine.scenes().LoadNow(0);
        Scene& menu = *engine.scenes().current();
        test::TestEngine::Run(menu, 2);
        std::string asked;
        engine.urls().SetOpener([&](const std::string& url) {
            asked = url;
            return opens;
        });
        menu.Find("Menu")->Find<mainmenuescript>()->openstorepage();
        EXPECT_EQ(asked, "https://example.org/dustrun");
        EXPECT_EQ(menu.Find("Canvas/StoreNotice")->activeInScene(), !opens);
        if (!opens) {
            EXPECT_EQ(menu.Find("Canvas/StoreNotice/Text")->Find<Text>()->text,
                      "No web browser could be opened. The store page is at "
                      "https://example.org/dustrun");
        }
    }
}

}  // namespace
}  // namespace dustrun
