// A shipped level scene that misses a reference the level controller, its intro triggers and
// movers or the drift map's way out need fails at load, at that component, saying what the
// reference is for.
#include <gtest/gtest.h>

#include <string>

#include "support/test_engine.h"
#include "support/wiring_check.h"

namespace dustrun {
namespace {

TEST(LevelWiring, AShippedSceneMissingANeededReferenceFailsAtLoadAtTheComponent) {
    struct Case {
        const char* scene;
        const char* type;
        const char* field;
        const char* reason;
    };
    const Case cases[] = {
        // An object, a component, a list of objects and a list of templates.
        {"openmap", "levelmanagerscript", "wincanvas", "the end and pause panel"},
        {"openmap", "levelmanagerscript", "carmanager", "the player-car spawner"},
        {"openmap", "levelmanagerscript", "aispawnpositionlaprace", "the lap race's grid slots"},
        {"openmap", "levelmanagerscript", "aicars", "the opponent cars it draws from"},
        {"openmap", "startcount", "manager", "the level controller whose intro it ends"},
        {"openmap", "varoanimate", "finalpoint", "the object it glides toward"},
        {"driftmap", "MenuExit", "loadingcanvas", "the loading panel shown while the menu loads"},
    };
    test::TestEngine t(DUSTRUN_DEFAULT_ASSETS);
    for (const Case& c : cases) test::ExpectFailsWithout(t, c.scene, c.type, c.field, c.reason, 2);
}

}  // namespace
}  // namespace dustrun
