// The menu scene fails at load when it misses a reference the menu controller, the level
// opener or the save notice needs: at that component, saying what the reference is for.
#include <gtest/gtest.h>

#include <string>

#include "support/test_engine.h"
#include "support/wiring_check.h"

namespace dustrun {
namespace {

TEST(MenuWiring, TheMenuMissingANeededReferenceFailsAtLoadAtTheComponent) {
    struct Case {
        const char* type;
        const char* field;
        const char* reason;
    };
    const Case cases[] = {
        // A list of templates, a component, a list of objects and an object.
        {"mainmenuescript", "cars", "the car catalogue it shows and sells"},
        {"mainmenuescript", "platform", "the turning platform the shown car rides"},
        {"mainmenuescript", "vizulizars", "the spectrum bars the music moves"},
        {"mainmenuescript", "notice", "the notice that says what could not be saved"},
        {"mainmenuescript", "raceset", "the race set-up panel"},
        {"levelopen", "loadingcanvas", "the loading panel shown while a level loads"},
        {"savenotice", "message", "the label that says what went wrong"},
    };
    test::TestEngine t(DUSTRUN_DEFAULT_ASSETS);
    for (const Case& c : cases) test::ExpectFailsWithout(t, "menu", c.type, c.field, c.reason, 0);
}

}  // namespace
}  // namespace dustrun
