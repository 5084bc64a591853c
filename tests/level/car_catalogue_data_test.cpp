// The catalogue table (assets/config/car_catalogue.json) against what the game loads: the garage
// order and prices, the car templates tools/gen_cars.py made from it, the open map's car list,
// and the opponent templates the level controller and the aispawner create.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ai/aimanager.h"
#include "ai/aispawner.h"
#include "ai/car_ai_control.h"
#include "ai/waypoint_progress_tracker.h"
#include "platform/core/scene_loader.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/helpscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

constexpr float kFirstRunMoney = 460000.0f;  // rupees of a fresh profile
constexpr std::size_t kCatalogueSize = 18;   // the saved car list is extended to 18 records

// A missing or malformed file makes parse throw, so the tests fail instead of passing over an
// empty table.
nlohmann::json Catalogue() {
    std::ifstream in(std::string(DUSTRUN_DEFAULT_ASSETS) + "/config/car_catalogue.json");
    return nlohmann::json::parse(in);
}

// The garage's car level for a torque.
int CarLevel(int torque) { return std::clamp(torque / 100 - 10, 1, 1000); }

// Any text other than FWD or RWD counts as four-wheel drive.
CarDriveType DriveOf(const std::string& drive) {
    if (drive == "FWD") return CarDriveType::FrontWheelDrive;
    if (drive == "RWD") return CarDriveType::RearWheelDrive;
    return CarDriveType::FourWheelDrive;
}

// The index is padded to two digits, so 3 gives car_03.json. The open map's list is compared with
// this exact text.
std::string CarFile(std::size_t i) {
    char name[48];
    std::snprintf(name, sizeof name, "templates/cars/car_%02zu.json", i);
    return name;
}

// Unlike the car files, the index has no padding: 3 gives opponent_3.json.
std::string OpponentFile(std::size_t i) {
    return "templates/opponents/opponent_" + std::to_string(i) + ".json";
}

// GoogleTest builds a new fixture for each test, so no test sees objects another one left behind.
// The scene comes from env, so env must stay declared above it: members are built in this order
// and destroyed in reverse, which ends the scene before its engine.
class CatalogueData : public ::testing::Test {
  protected:
    // Clones the template into the fixture's scene at the origin. The loops below destroy each
    // clone when its checks are done.
    SceneObject* Make(const std::string& file) {
        return scene->Clone(env.engine->assets().GetTemplate(file), Vec3(0.0f), Quat(1, 0, 0, 0));
    }
    nlohmann::json table = Catalogue();
    test::TestEngine env{DUSTRUN_DEFAULT_ASSETS};
    std::unique_ptr<Scene> scene = env.EmptyScene(1);
};

TEST_F(CatalogueData, FromAnAffordableFirstCarUpToDearFastCars) {
    const auto& cars = table["cars"];
    // An ASSERT, since the lines below read the first and last rows, which an empty table would
    // not have.
    ASSERT_EQ(cars.size(), kCatalogueSize);
    EXPECT_LE(cars[0]["price"].get<float>(), kFirstRunMoney) << "a fresh profile buys car 0";
    // Level 1 is the floor of the clamp, so any torque below 1200 passes: 1199 / 100 - 10 is 1,
    // and 900 gives -1, which is raised to 1.
    EXPECT_EQ(CarLevel(cars[0]["torque"].get<int>()), 1);
    EXPECT_GE(cars.back()["price"].get<float>(), 20000000.0f);
    // Starts at 1 because each row is compared with the one before it. Both comparisons are
    // strict, so two cars with the same price or level fail.
    for (std::size_t i = 1; i < cars.size(); ++i) {
        SCOPED_TRACE(cars[i]["name"].get<std::string>());
        EXPECT_GT(cars[i]["price"].get<float>(), cars[i - 1]["price"].get<float>());
        // The division drops the remainder, so more torque alone is not enough: 1210 and 1290 both
        // give level 2, and the next car needs at least 1300 to reach level 3.
        EXPECT_GT(CarLevel(cars[i]["torque"].get<int>()),
                  CarLevel(cars[i - 1]["torque"].get<int>()));
    }
}

// One index ties together the row, the template's file name and the carindex stored in it, so
// moving a row in the table means its template has to move as well.
TEST_F(CatalogueData, EachCarTemplateIsItsRowWiredAsAPlayersCar) {
    const auto& cars = table["cars"];
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const auto& row = cars[i];
        SCOPED_TRACE(CarFile(i));
        SceneObject* o = Make(CarFile(i));
        auto* controller = o->Find<CarController>();
        auto* input = o->Find<CarUserControl>();
        auto* helper = o->FindInChildren<helpscript>(true);
        // Stops here if a component is missing, because all three pointers are dereferenced below.
        ASSERT_TRUE(controller && input && helper);
        EXPECT_EQ(controller->carindex, static_cast<int>(i));
        EXPECT_FLOAT_EQ(controller->m_FullTorqueOverAllWheels, row["torque"].get<float>());
        EXPECT_FLOAT_EQ(controller->m_Topspeed, row["topspeed"].get<float>());
        EXPECT_FLOAT_EQ(controller->m_BrakeTorque, row["brakes"].get<float>());
        EXPECT_EQ(controller->m_CarDriveType, DriveOf(row["drive"]));
        EXPECT_FLOAT_EQ(input->price, row["price"].get<float>());
        EXPECT_FLOAT_EQ(o->Find<RigidBody>()->mass, row["mass"].get<float>());
        EXPECT_TRUE(controller->isplayer);
        EXPECT_FALSE(controller->drivable) << "the spawner decides";
        // What the spawner, the checkpoints and the finish lines rely on.
        EXPECT_EQ(o->tag, "Player");
        EXPECT_EQ(helper->object().tag, "Player");
        // Looked up through the helper, not the car's root, since it is the helper's own collider
        // that has to be a trigger.
        auto* trigger = helper->Find<Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        // These compare addresses, so the clone's references must lead to its own components. A
        // reference still pointing at another car's controller would fail even if the values
        // matched.
        EXPECT_EQ(helper->script4car, controller);
        EXPECT_EQ(helper->carcontrol, input);
        EXPECT_EQ(input->m_Car, controller);
        EXPECT_EQ(input->cameras.size(), 3u);
        EXPECT_NE(input->rearcamera, nullptr);
        EXPECT_NE(input->speed, nullptr);
        for (int w = 0; w < 4; ++w) {
            ASSERT_NE(controller->m_Wheels[w], nullptr);
            ASSERT_NE(controller->m_WheelMeshes[w], nullptr);
            // The mesh must hang directly under the car's root; one nested a level deeper fails.
            EXPECT_EQ(controller->m_WheelMeshes[w]->transform().parent(), &o->transform());
        }
        scene->Destroy(o);
    }
}

// The list is compared place by place, so the right cars in another order fail. With carindex
// checked above, a car's place in the spawner's list is also its row in the table.
TEST_F(CatalogueData, TheOpenMapSpawnsTheCatalogueInOrder) {
    auto map = SceneLoader::LoadFile(*env.engine, "scenes/openmap.json", 2);
    auto* spawner = map->Find("Spawner")->Find<spawnscript>();
    ASSERT_EQ(spawner->cars.size(), table["cars"].size());
    for (std::size_t i = 0; i < spawner->cars.size(); ++i)
        EXPECT_EQ(spawner->cars[i]->path, CarFile(i));
    EXPECT_TRUE(spawner->racespawnpoint && spawner->rallyspawnpoint && spawner->lapspawnpoint);
    EXPECT_NE(spawner->steering, nullptr);
    auto* ai = map->Find("AiSpawner")->Find<aispawner>();
    ASSERT_EQ(ai->aicars.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the path begins with this folder; otherwise rfind returns npos.
    EXPECT_EQ(ai->aicars[0]->path.rfind("templates/opponents/", 0), 0u);
    EXPECT_NE(ai->circuit, nullptr);
}

TEST_F(CatalogueData, OpponentsAreParkedUntilTheStartAndMatchTheirRows) {
    const auto& opponents = table["opponents"]["cars"];
    // Drawing index 6 takes seven rows. More are allowed, and the loop checks those too.
    ASSERT_GE(opponents.size(), 7u) << "the level controller draws indices 0 to 6";
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        SCOPED_TRACE(OpponentFile(i));
        SceneObject* o = Make(OpponentFile(i));
        auto* controller = o->Find<CarController>();
        auto* driver = o->Find<CarAIControl>();
        auto* tracker = o->Find<WaypointProgressTracker>();
        auto* supervisor = o->Find<aimanager>();
        ASSERT_TRUE(controller && driver && tracker && supervisor);
        EXPECT_EQ(o->tag, "aicar");
        EXPECT_FALSE(controller->isplayer);
        EXPECT_FALSE(controller->drivable);
        EXPECT_FLOAT_EQ(controller->m_MaximumSteerAngle, 25.0f) << "the driver steers in -1..1";
        EXPECT_FLOAT_EQ(controller->m_FullTorqueOverAllWheels, opponents[i]["torque"].get<float>());
        EXPECT_FLOAT_EQ(controller->m_Topspeed, opponents[i]["topspeed"].get<float>());
        // Parked means that go here, drivable on the controller and start on the supervisor are
        // all false. m_Driving is already true, so it does not tell a parked car from a started
        // one.
        EXPECT_FALSE(driver->go);
        EXPECT_TRUE(driver->m_Driving);
        EXPECT_EQ(driver->m_CarController, controller);
        // Checked before the comparison, because two null targets would count as equal.
        ASSERT_NE(driver->m_Target, nullptr);
        EXPECT_EQ(driver->m_Target, tracker->target) << "the driver aims where the tracker leads";
        EXPECT_EQ(supervisor->aicar, o->Find<RigidBody>());
        EXPECT_FALSE(supervisor->start);
        scene->Destroy(o);
    }
}

}  // namespace
}  // namespace dustrun
