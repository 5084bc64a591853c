// A shipped level scene that misses a reference the level controller, its intro triggers and
// movers or the drift map's way out need fails at load, at that component, saying what the
// reference is for.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/data_error.h"
#include "platform/core/scene_loader.h"
#include "support/required_refs.h"
#include "support/test_engine.h"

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
    for (const Case& c : cases) {
        const std::string name = std::string(c.type) + "." + c.field;
        SCOPED_TRACE(name);
        auto [scene, pointer] = test::SceneWithout(
            t.engine->assets().File("scenes/" + std::string(c.scene) + ".json"), c.type, c.field);
        const std::string file = "scenes/without_" + name + ".json";
        t.engine->assets().AddText(file, scene.dump());
        try {
            SceneLoader::LoadFile(*t.engine, file, 2);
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
