// One physics step of N cars driving circles over a heightfield: our wheel model inside the
// scene's PhysicsWorld against Bullet's btRaycastVehicle on the same terrain and the same bodies,
// in the same run. Counters: ours_ms and bullet_ms per step, ratio = ours / Bullet's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/bullet_include.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "platform/render/terrain.h"

namespace dustrun {
namespace {

constexpr float kStep = 0.02f;           // s
constexpr float kMass = 1500.0f;         // kg
constexpr float kWheelRadius = 0.35f;    // m
constexpr float kTravel = 0.3f;          // m
constexpr float kMotorTorque = 250.0f;   // N·m per wheel
constexpr float kSteer = 10.0f;          // degrees, front wheels
constexpr int kResetSteps = 1500;        // cars go back to their start this often
const Vec3 kHalfBox(0.9f, 0.25f, 2.0f);  // m
const Vec3 kMounts[4] = {
    {-0.8f, -0.1f, 1.3f}, {0.8f, -0.1f, 1.3f}, {-0.8f, -0.1f, -1.3f}, {0.8f, -0.1f, -1.3f}};

EngineConfig BenchConfig() {
    EngineConfig config;
    config.assets = std::filesystem::temp_directory_path() / "dustrun-physics-bench" / "assets";
    config.saveFolder = std::filesystem::temp_directory_path() / "dustrun-physics-bench" / "saves";
    return config;
}

Vec3 StartOf(int i, const Terrain& t) {
    Vec3 p(static_cast<float>(i % 8) * 40.0f - 140.0f, 0.0f,
           static_cast<float>(i / 8) * 40.0f - 60.0f);
    p.y = t.SampleHeight(p) + 0.8f;
    return p;
}

// Our side: a scene with the terrain and N box cars on Wheel components.
struct OurCars {
    Engine engine{BenchConfig()};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(engine, "bench", 1);
    Terrain* terrain = nullptr;
    std::vector<RigidBody*> bodies;

    explicit OurCars(int n) {
        scene->Activate();
        SceneObject* ground = scene->CreateObject("Terrain");
        ground->transform().localPosition = Vec3(-300.0f, 0.0f, -300.0f);
        terrain = ground->AddComponent<Terrain>();
        terrain->sizeX = terrain->sizeZ = 600.0f;
        terrain->maxHeight = 6.0f;
        terrain->resolution = 257;
        terrain->noiseScale = 1.0f / 60.0f;
        terrain->octaves = 3;
        ground->AddComponent<TerrainCollider>();
        for (int i = 0; i < n; ++i) {
            SceneObject* car = scene->CreateObject("Car");
            car->transform().localPosition = StartOf(i, *terrain);
            car->AddComponent<BoxCollider>()->size = kHalfBox * 2.0f;
            auto* body = car->AddComponent<RigidBody>();
            body->mass = kMass;
            bodies.push_back(body);
            for (int k = 0; k < 4; ++k) {
                SceneObject* w = scene->CreateObject("Wheel", &car->transform());
                w->transform().localPosition = kMounts[k];
                auto* wheel = w->AddComponent<Wheel>();
                wheel->radius = kWheelRadius;
                wheel->suspensionDistance = kTravel;
                wheel->motorTorque = kMotorTorque;
                wheel->steerAngle = k < 2 ? kSteer : 0.0f;
            }
        }
        scene->System<PhysicsWorld>().Sync();
    }
    void Reset() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->Teleport(StartOf(static_cast<int>(i), *terrain), Quat(1, 0, 0, 0));
            bodies[i]->Stop();
        }
    }
    void Step() { scene->System<PhysicsWorld>().PhysicsStep(kStep); }
};

// Bullet's side: the same heightfield and boxes, each on a btRaycastVehicle.
struct BulletCars {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<btScalar> heights;
    std::unique_ptr<btHeightfieldTerrainShape> field;
    std::unique_ptr<btRigidBody> ground;  // the vehicle raycaster only stands on rigid bodies
    btBoxShape box{ToBt(kHalfBox)};
    btCompoundShape chassisShape;
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    std::vector<btTransform> starts;

    BulletCars(int n, const Terrain& t) {
        world.setGravity(btVector3(0, -9.81f, 0));
        heights.assign(t.heights().begin(), t.heights().end());
        auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        int res = t.samplesPerSide();
        field = std::make_unique<btHeightfieldTerrainShape>(res, res, heights.data(), *lo, *hi, 1,
                                                            false);
        field->setLocalScaling(btVector3(t.cellSizeX(), 1, t.cellSizeZ()));
        field->buildAccelerator();
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, field.get());
        groundInfo.m_startWorldTransform =
            btTransform(btQuaternion::getIdentity(), btVector3(0, (*lo + *hi) * 0.5f, 0));
        ground = std::make_unique<btRigidBody>(groundInfo);
        world.addRigidBody(ground.get());
        chassisShape.addChildShape(btTransform::getIdentity(), &box);

        tuning.m_suspensionStiffness = 35000.0f / (kMass / 4.0f);  // per unit sprung mass
        tuning.m_suspensionDamping = 4500.0f / (kMass / 4.0f) * 0.5f;
        tuning.m_suspensionCompression = tuning.m_suspensionDamping;
        tuning.m_frictionSlip = 1.0f;
        tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
        btVector3 inertia;
        chassisShape.calculateLocalInertia(kMass, inertia);
        for (int i = 0; i < n; ++i) {
            btTransform start(btQuaternion::getIdentity(), ToBt(StartOf(i, t)));
            starts.push_back(start);
            btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassisShape, inertia);
            info.m_startWorldTransform = start;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* body = bodies.back().get();
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body);
            vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, body, &raycaster));
            btRaycastVehicle* v = vehicles.back().get();
            v->setCoordinateSystem(0, 1, 2);
            for (int k = 0; k < 4; ++k)
                v->addWheel(ToBt(kMounts[k]), btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel,
                            kWheelRadius, tuning, k < 2);
            for (int k = 0; k < 4; ++k) {
                v->applyEngineForce(kMotorTorque / kWheelRadius, k);
                if (k < 2) v->setSteeringValue(btRadians(kSteer), k);
            }
            world.addAction(v);
        }
    }
    ~BulletCars() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }
    void Reset() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->setCenterOfMassTransform(starts[i]);
            bodies[i]->setLinearVelocity(btVector3(0, 0, 0));
            bodies[i]->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    void Step() { world.stepSimulation(kStep, 0); }
};

void BM_WheelStep(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    OurCars ours(n);
    BulletCars theirs(n, *ours.terrain);
    for (int i = 0; i < 100; ++i) {  // settle and warm up both
        ours.Step();
        theirs.Step();
    }
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, theirsSeconds = 0;
    long steps = 0;
    for (auto _ : state) {
        if (++steps % kResetSteps == 0) {
            ours.Reset();
            theirs.Reset();
        }
        auto t0 = Clock::now();
        ours.Step();
        auto t1 = Clock::now();
        theirs.Step();
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        theirsSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ours_ms"] = 1e3 * oursSeconds / static_cast<double>(steps);
    state.counters["bullet_ms"] = 1e3 * theirsSeconds / static_cast<double>(steps);
    state.counters["ratio"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0.0;
}
BENCHMARK(BM_WheelStep)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dustrun
