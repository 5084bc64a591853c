// A car or level part whose designer reference was left empty fails the scene at load, naming
// the file, the component and what the reference is for, instead of playing on without it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/data_error.h"
#include "platform/core/scene_loader.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

TEST(VehicleData, AMissingDesignerReferenceFailsTheSceneAtLoadWhereItBelongs) {
    struct Case {
        const char* scene;
        const char* file;
        const char* pointer;
        const char* reason;
    };
    const Case cases[] = {
        // An object, a component, an object template and a list left out.
        {R"({"objects": [{"name": "Water", "components": [{"type": "watereffect"}]}]})",
         "scenes/s.json", "/objects/0/components/0",
         "watereffect.effect is required but was left empty: the splash that follows"},
        {R"({"objects": [{"name": "Body", "components": [{"type": "spark"}]}]})", "scenes/s.json",
         "/objects/0/components/0", "spark.sparks is required but was left empty: the sparks"},
        {R"({"objects": [{"name": "Wheel", "components": [{"type": "WheelEffects"}]}]})",
         "scenes/s.json", "/objects/0/components/0",
         "WheelEffects.SkidTrailTemplate is required but was left empty: the skid mark"},
        {R"({"objects": [{"name": "Spawn", "components": [{"type": "spawnscript",
            "fields": {"cars": []}}]}]})",
         "scenes/s.json", "/objects/0/components/0",
         "spawnscript.cars is required but was left empty: the car templates"},
        // A placed car whose copy is unwired where the scene overrides it.
        {R"({"objects": [{"template": "@templates/cars/car_00.json", "name": "Car",
            "fields": {"CarAudio": {"m_CarController": null}}}]})",
         "scenes/s.json", "/objects/0/fields/CarAudio",
         "CarAudio.m_CarController is required but was left empty: the car whose revs"},
        // One of the four wheel slots left empty.
        {R"({"objects": [{"template": "@templates/cars/car_00.json", "name": "Car",
            "fields": {"CarController": {"m_Wheels": [null]}}}]})",
         "scenes/s.json", "/objects/0/fields/CarController",
         "CarController.m_Wheels is required but entry 0 was left empty: the four wheels"},
        // A car the spawner copies at run time: its own file is at fault.
        {R"({"objects": [{"name": "Spawn", "components": [{"type": "spawnscript",
            "fields": {"cars": ["@templates/bare_car.json"]}}]}]})",
         "templates/bare_car.json", "/root/components/0",
         "CarUserControl.m_Car is required but was left empty: the car it drives"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        test::TestEngine t(DUSTRUN_DEFAULT_ASSETS);
        t.engine->assets().AddText("templates/bare_car.json",
                                   R"({"root": {"name": "Bare", "components": [
                                       {"type": "CarUserControl"}]}})");
        t.engine->assets().AddText("scenes/s.json", c.scene);
        try {
            SceneLoader::LoadFile(*t.engine, "scenes/s.json", 2);
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        }
    }
}

}  // namespace
}  // namespace dustrun
