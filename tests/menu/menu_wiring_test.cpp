// The menu scene fails at load when it misses a reference the menu controller, the level
// opener or the save notice needs: at that component, saying what the reference is for.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/data_error.h"
#include "platform/core/scene_loader.h"
#include "support/required_refs.h"
#include "support/test_engine.h"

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
    for (const Case& c : cases) {
        const std::string name = std::string(c.type) + "." + c.field;
        SCOPED_TRACE(name);
        auto [scene, pointer] =
            test::SceneWithout(t.engine->assets().File("scenes/menu.json"), c.type, c.field);
        const std::string file = "scenes/without_" + name + ".json";
        t.engine->assets().AddText(file, scene.dump());
        try {
            SceneLoader::LoadFile(*t.engine, file, 0);
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_EQ(e.pointer(), pointer);
            EXPECT_NE(e.reason().find(name + " is required but was left empty: " + c.reason),
                      std::string::npos)
                << e.reason();
        }
    }
}

}  // namespace
}  // namespace dustrun
