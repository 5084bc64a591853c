// The bonnet camera of every car of the garage, driven by its own player input on flat ground:
// the third camera the camera button reaches sits outside the car's body and cab with nothing of
// the car over it, so the view is the road over the bonnet and not the roof's underside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/terrain.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/helpscript.h"

namespace dustrun {
namespace {

constexpr int kCars = 18;

bool InsideBox(const MeshRenderer& box, const Vec3& world) {
    Vec3 p = box.transform().InverseTransformPoint(world);  // the unit cube's frame
    return std::fabs(p.x) < 0.5f && std::fabs(p.y) < 0.5f && std::fabs(p.z) < 0.5f;
}

class BonnetCamera : public ::testing::TestWithParam<int> {
  protected:
    void TearDown() override { CarUserControl::v = CarUserControl::b = CarUserControl::h = 0; }
    test::TestEngine env{DUSTRUN_DEFAULT_ASSETS};
};

TEST_P(BonnetCamera, SitsAheadOfTheCabWithNothingOverItWhileDriving) {
    auto scene = env.EmptyScene(1);
    SceneObject* ground = scene->CreateObject("Ground");
    ground->transform().localPosition = Vec3(-500.0f, 0.0f, -500.0f);
    auto* terrain = ground->Add<Terrain>();
    terrain->sizeX = terrain->sizeZ = 1000.0f;
    terrain->octaves = 0;
    terrain->resolution = 33;
    ground->Add<TerrainCollider>();
    char file[64];
    std::snprintf(file, sizeof file, "templates/cars/car_%02d.json", GetParam());
    SceneObject* o = scene->Clone(env.engine->assets().GetTemplate(file), Vec3(0.0f, 0.0f, -400.0f),
                                  Quat(1, 0, 0, 0));
    if (auto* help = o->FindInChildren<helpscript>(true)) help->SetEnabled(false);
    auto* car = o->Find<CarController>();
    auto* input = o->Find<CarUserControl>();
    ASSERT_NE(input, nullptr);
    car->drivable = true;
    test::TestEngine::Run(*scene, 30, 0.02f);

    input->switchcamera();
    input->switchcamera();
    SceneObject* cam = input->cameras.at(static_cast<std::size_t>(input->currentcam));
    ASSERT_EQ(cam->name, "BonnetCamera");
    ASSERT_TRUE(cam->activeInScene());
    input->accelrate();
    test::TestEngine::Run(*scene, 100, 0.02f);
    ASSERT_GT(car->CurrentSpeed(), 5.0f);

    std::vector<MeshRenderer*> parts;
    o->FindAllInChildren(parts);
    const Vec3 eye = cam->transform().position();
    const Vec3 up = car->transform().up();
    for (MeshRenderer* part : parts) {
        if (part->mesh != PrimitiveMesh::Box) continue;
        EXPECT_FALSE(InsideBox(*part, eye)) << "inside " << part->object().name;
        for (float h = 0.05f; h <= 2.0f; h += 0.05f)
            if (InsideBox(*part, eye + up * h)) {
                ADD_FAILURE() << part->object().name << " is " << h << " m over the camera";
                break;
            }
    }
    // It looks forward, over the front of the car.
    EXPECT_GT(glm::dot(cam->transform().forward(), car->transform().forward()), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Garage, BonnetCamera, ::testing::Range(0, kCars));

}  // namespace
}  // namespace dustrun
