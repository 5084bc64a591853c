// One physics step of N cars driving circles, on a heightfield and on flat ground: our wheel model
// inside the scene's PhysicsWorld against Bullet's btRaycastVehicle with the same bodies, the same
// springs and dampers, in the same run. The two sides take turns going first. Counters: ours_us
// and bullet_us per step, ratio = ours / Bullet's, and for each side the mean speed (m/s) and the
// share of wheels on the ground, which show that both sides' cars really drive.
// BM_WheelScaling compares our cost per car at 100 cars with that at 6.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench_goals.h"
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

// Both sides advance by this same step, so a microsecond count per step compares directly between
// them.
constexpr float kStep = 0.02f;           // s
constexpr float kMass = 1500.0f;         // kg
constexpr float kWheelRadius = 0.35f;    // m
constexpr float kTravel = 0.3f;          // m
constexpr float kSpring = 35000.0f;      // N/m, ours
constexpr float kDamper = 4500.0f;       // N·s/m, ours
constexpr float kMotorTorque = 250.0f;   // N·m per wheel
constexpr float kSteer = 10.0f;          // degrees, front wheels
// 1500 steps of 0.02 s are 30 simulated seconds between resets.
constexpr int kResetSteps = 1500;        // cars go back to their start this often
constexpr float kGroundSize = 600.0f;    // m, both grounds
// With a wheelbase of 2.6 m and 10 degrees of steering the slip-free turning radius is 2.6 /
// tan(10°), about 14.7 m, so a circle is about 29.5 m across and neighbours keep clear of each
// other.
constexpr float kSpacing = 50.0f;        // m between starts, more than a circle's diameter
// Half extents, as Bullet's box shape takes them; our BoxCollider takes the full size, so that
// side doubles the vector.
const Vec3 kHalfBox(0.9f, 0.25f, 2.0f);  // m
// The two front mounts (positive z) come first. Both sides steer the wheels with k < 2, so
// reordering these entries would steer the wrong wheels.
const Vec3 kMounts[4] = {
    {-0.8f, -0.1f, 1.3f}, {0.8f, -0.1f, 1.3f}, {-0.8f, -0.1f, -1.3f}, {0.8f, -0.1f, -1.3f}};

// The values double as the benchmark argument named "flat", so 0 and 1 there read as no and yes.
enum Ground : int { kHeightfield = 0, kFlat = 1 };

EngineConfig BenchConfig() {
    EngineConfig config;
    config.assets = std::filesystem::temp_directory_path() / "dustrun-physics-bench" / "assets";
    config.saveFolder = std::filesystem::temp_directory_path() / "dustrun-physics-bench" / "saves";
    return config;
}

// Our side: a scene with the ground and N box cars on Wheel components.
struct OurCars {
    // The engine is declared before the scene because the scene is built on a reference to it;
    // members die in reverse order, so the scene goes first.
    Engine engine{BenchConfig()};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(engine, "bench", 1);
    Terrain* terrain = nullptr;
    // Raw pointers to components that were added to objects of the scene. The wheels stand four
    // per car, in the order of the cars and of kMounts.
    std::vector<RigidBody*> bodies;
    std::vector<Wheel*> wheels;

    OurCars(int n, Ground ground) {
        scene->Activate();
        // The terrain is built either way: it places the starts, and Bullet's side copies it.
        SceneObject* t = scene->CreateObject("Terrain");
        // Half the size back on both axes centres the ground on the origin, where the flat box and
        // Bullet's ground shapes are centred too.
        t->transform().localPosition = Vec3(-kGroundSize * 0.5f, 0.0f, -kGroundSize * 0.5f);
        terrain = t->Add<Terrain>();
        terrain->sizeX = terrain->sizeZ = kGroundSize;
        terrain->maxHeight = ground == kFlat ? 0.0f : 6.0f;
        terrain->resolution = 257;
        terrain->noiseScale = 1.0f / 60.0f;
        terrain->octaves = ground == kFlat ? 0 : 3;
        if (ground == kFlat) {
            SceneObject* g = scene->CreateObject("Ground");
            // The box is 1 m thick with its centre at -0.5 m, so its top lies at y = 0. In this
            // case the terrain gets no collider and the cars stand on the box alone.
            auto* box = g->Add<BoxCollider>();
            box->size = Vec3(kGroundSize, 1.0f, kGroundSize);
            box->center = Vec3(0.0f, -0.5f, 0.0f);
        } else {
            t->Add<TerrainCollider>();
        }
        for (int i = 0; i < n; ++i) {
            SceneObject* car = scene->CreateObject("Car");
            car->transform().localPosition = Start(i);
            car->Add<BoxCollider>()->size = kHalfBox * 2.0f;
            auto* body = car->Add<RigidBody>();
            body->mass = kMass;
            bodies.push_back(body);
            for (int k = 0; k < 4; ++k) {
                // Each wheel object is a child of its car, so its mount is given in the car's own
                // space, just as Bullet's addWheel takes it.
                SceneObject* w = scene->CreateObject("Wheel", &car->transform());
                w->transform().localPosition = kMounts[k];
                auto* wheel = w->Add<Wheel>();
                wheel->radius = kWheelRadius;
                wheel->suspensionDistance = kTravel;
                wheel->suspensionSpring.spring = kSpring;
                wheel->suspensionSpring.damper = kDamper;
                wheel->motorTorque = kMotorTorque;
                wheel->steerAngle = k < 2 ? kSteer : 0.0f;
                wheels.push_back(wheel);
            }
        }
        // Nothing here runs an engine frame, so the physics world is synced by hand, once the
        // ground and the cars exist.
        scene->System<PhysicsWorld>().Sync();
    }
    // Lays the cars out in rows of ten, from -225 m to 225 m on x. Car 13 is in column 3 of row 1,
    // at x = -75 and z = -175. The 0.8 m lift leaves a small gap on flat ground: the mounts sit
    // 0.1 m below the centre and Bullet's wheel ray reaches 0.3 + 0.35 m further, 0.75 m in total.
    // The terrain must be set up before this is called.
    Vec3 Start(int i) const {
        Vec3 p(static_cast<float>(i % 10) * kSpacing - 225.0f, 0.0f,
               static_cast<float>(i / 10) * kSpacing - 225.0f);
        p.y = terrain->SampleHeight(p) + 0.8f;
        return p;
    }
    // Puts each car back upright on its start and stops it. Motor torque and steering are left as
    // set, so the cars drive off again by themselves.
    void Reset() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->Teleport(Start(static_cast<int>(i)), Quat(1, 0, 0, 0));
            bodies[i]->Stop();
        }
    }
    void Step() { scene->System<PhysicsWorld>().Simulate(kStep); }
    // Mean over the cars; it divides by their number, so there must be at least one.
    double Speed() const {
        double sum = 0;
        for (RigidBody* b : bodies) sum += b->speed();
        return sum / static_cast<double>(bodies.size());
    }
    double Grounded() const {
        int on = 0;
        for (Wheel* w : wheels) on += w->isGrounded() ? 1 : 0;
        return static_cast<double>(on) / static_cast<double>(wheels.size());
    }
};

// Bullet's side: the same ground and boxes, each on a btRaycastVehicle.
struct BulletCars {
    // The world keeps pointers to the configuration, dispatcher, broadphase and solver, so these
    // must be declared before it and outlive it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet's heightfield shape reads this array in place and makes no copy, so it must neither
    // be resized nor freed while the shape is in use.
    std::vector<btScalar> heights;
    std::unique_ptr<btCollisionShape> groundShape;
    std::unique_ptr<btRigidBody> ground;  // the vehicle raycaster only stands on rigid bodies
    btBoxShape box{ToBt(kHalfBox)};
    btCompoundShape chassisShape;
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    std::vector<btTransform> starts;

    // Takes the terrain's heights and the start positions from our side, which must therefore be
    // fully built first and with the same kind of ground. Heights and starts are copied, so
    // stepping this side never touches ours.
    BulletCars(const OurCars& ours, Ground kind) {
        world.setGravity(btVector3(0, -9.81f, 0));
        const Terrain& t = *ours.terrain;
        btTransform groundPose = btTransform::getIdentity();
        if (kind == kFlat) {
            groundShape = std::make_unique<btBoxShape>(
                btVector3(kGroundSize * 0.5f, 0.5f, kGroundSize * 0.5f));
            groundPose.setOrigin(btVector3(0, -0.5f, 0));
        } else {
            heights.assign(t.heights().begin(), t.heights().end());
            auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
            int res = t.samplesPerSide();
            // The 1 selects y as the up axis, and false leaves the diagonals of the cells
            // unflipped.
            auto field = std::make_unique<btHeightfieldTerrainShape>(res, res, heights.data(), *lo,
                                                                     *hi, 1, false);
            // The shape's samples are one unit apart, so x and z are stretched to the terrain's
            // cell size. The heights are already in metres and keep a scale of 1.
            field->setLocalScaling(btVector3(t.cellSizeX(), 1, t.cellSizeZ()));
            // Builds a grid of height ranges that lets rays skip parts of the field; without it
            // the wheel rays on Bullet's side would cost more and flatter our ratio.
            field->buildAccelerator();
            groundShape = std::move(field);
            // Bullet centres a heightfield vertically on the middle of its height range, so the
            // body is raised by that middle. With heights from 1 to 5 m the origin goes to y = 3,
            // which puts the samples back at their true heights.
            groundPose.setOrigin(btVector3(0, (*lo + *hi) * 0.5f, 0));
        }
        // A mass of zero makes the body static. There is no motion state, so the pose is handed
        // over as the start transform.
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, groundShape.get());
        groundInfo.m_startWorldTransform = groundPose;
        ground = std::make_unique<btRigidBody>(groundInfo);
        world.addRigidBody(ground.get());
        chassisShape.addChildShape(btTransform::getIdentity(), &box);

        // Bullet's suspension stiffness and damping are per unit of chassis mass.
        tuning.m_suspensionStiffness = kSpring / kMass;
        // 4500 / 1500 gives 3, which Bullet multiplies by the chassis mass again when it works out
        // the force.
        tuning.m_suspensionDamping = kDamper / kMass;
        // Bullet damps compression and extension with separate values; both get the same one, to
        // match our single damper.
        tuning.m_suspensionCompression = tuning.m_suspensionDamping;
        // Limits a tyre's grip to 1.0 times the load its suspension carries.
        tuning.m_frictionSlip = 1.0f;
        // This field is in centimetres, so 0.3 m becomes 30.
        tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
        tuning.m_maxSuspensionForce = 1e6f;  // ours has no cap
        btVector3 inertia;
        // Bullet does not derive a body's inertia from its mass by itself. One result serves every
        // car, since they share shape and mass.
        chassisShape.calculateLocalInertia(kMass, inertia);
        for (std::size_t i = 0; i < ours.bodies.size(); ++i) {
            btTransform start(btQuaternion::getIdentity(), ToBt(ours.Start(static_cast<int>(i))));
            starts.push_back(start);
            btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassisShape, inertia);
            info.m_startWorldTransform = start;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* body = bodies.back().get();
            // A sleeping car would cost almost nothing to step and spoil the comparison, so the
            // bodies are kept awake.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body);
            vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, body, &raycaster));
            btRaycastVehicle* v = vehicles.back().get();
            // Right is x, up is y and forward is z, which agrees with the front mounts at positive
            // z.
            v->setCoordinateSystem(0, 1, 2);
            for (int k = 0; k < 4; ++k)
                v->addWheel(ToBt(kMounts[k]), btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel,
                            kWheelRadius, tuning, k < 2);
            // Bullet takes a drive force at the contact instead of a torque: 250 / 0.35 is about
            // 714 N per wheel. Steering is in radians. Both values stay in effect until changed,
            // so setting them once is enough.
            for (int k = 0; k < 4; ++k) {
                v->applyEngineForce(kMotorTorque / kWheelRadius, k);
                if (k < 2) v->setSteeringValue(btRadians(kSteer), k);
            }
            // As an action of the world, the vehicle is updated inside stepSimulation and needs no
            // call of its own.
            world.addAction(v);
        }
    }
    // The vehicles, bodies and ground are declared after the world and so are destroyed before it.
    // They are taken out here first, or the world would be left with dangling pointers.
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
    // Zero substeps makes Bullet take one step of exactly kStep. Otherwise it would cut the time
    // into its default steps of 1/60 s, and 0.02 s is not a whole number of those.
    void Step() { world.stepSimulation(kStep, 0); }
    double Speed() const {
        double sum = 0;
        for (const auto& b : bodies) sum += b->getLinearVelocity().length();
        return sum / static_cast<double>(bodies.size());
    }
    double Grounded() const {
        int on = 0, all = 0;
        for (const auto& v : vehicles)
            for (int k = 0; k < v->getNumWheels(); ++k, ++all)
                on += v->getWheelInfo(k).m_raycastInfo.m_isInContact ? 1 : 0;
        return static_cast<double>(on) / static_cast<double>(all);
    }
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Both sides' cars must be under way with most wheels down, or the timing compares nothing.
bool Drives(double speed, double grounded) { return speed > 2.0 && grounded > 0.75; }

// Steps both sides once per iteration and times each with its own clock readings. The iteration
// time the library reports covers both sides plus resets and sampling, so the counters are what to
// compare.
void BM_WheelStep(benchmark::State& state) {
    auto ground = static_cast<Ground>(state.range(0));
    int n = static_cast<int>(state.range(1));
    OurCars ours(n, ground);
    BulletCars theirs(ours, ground);
    for (int i = 0; i < 100; ++i) {  // settle and get under way, both
        ours.Step();
        theirs.Step();
    }
    double oursSeconds = 0, theirsSeconds = 0;
    double speed[2] = {0, 0}, grounded[2] = {0, 0};
    long steps = 0, samples = 0;
    for (auto _ : state) {
        // Resetting happens before the clocks are read, so it does not count towards either side.
        if (++steps % kResetSteps == 0) {
            ours.Reset();
            theirs.Reset();
        }
        // Odd steps run ours first and even steps Bullet's, so that neither side always profits
        // from, or pays for, what the other left in the caches.
        if (steps % 2) {
            auto t0 = Clock::now();
            ours.Step();
            auto t1 = Clock::now();
            theirs.Step();
            auto t2 = Clock::now();
            oursSeconds += Seconds(t0, t1);
            theirsSeconds += Seconds(t1, t2);
        } else {
            auto t0 = Clock::now();
            theirs.Step();
            auto t1 = Clock::now();
            ours.Step();
            auto t2 = Clock::now();
            theirsSeconds += Seconds(t0, t1);
            oursSeconds += Seconds(t1, t2);
        }
        // Speed and contact are sampled outside the timed stretches, every 50th step, which is
        // once per simulated second.
        if (steps % 50 == 0) {
            ++samples;
            speed[0] += ours.Speed();
            speed[1] += theirs.Speed();
            grounded[0] += ours.Grounded();
            grounded[1] += theirs.Grounded();
        }
    }
    // A run of fewer than 50 iterations takes no sample; the factor is then 0, which avoids a
    // division by zero and leaves the speed and grounded counters at 0.
    double k = samples > 0 ? 1.0 / static_cast<double>(samples) : 0.0;
    state.counters["ours_us"] = 1e6 * oursSeconds / static_cast<double>(steps);
    state.counters["bullet_us"] = 1e6 * theirsSeconds / static_cast<double>(steps);
    state.counters["ratio"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0.0;
    state.counters["ours_speed"] = speed[0] * k;
    state.counters["bullet_speed"] = speed[1] * k;
    state.counters["ours_grounded"] = grounded[0] * k;
    state.counters["bullet_grounded"] = grounded[1] * k;
    // Without the sample check, a short trial run would be judged on those zeros and reported as
    // cars that do not drive.
    if (samples > 0 &&
        (!Drives(speed[0] * k, grounded[0] * k) || !Drives(speed[1] * k, grounded[1] * k)))
        state.SkipWithError("a side's cars do not drive: see the speed and grounded counters");
}
// Two grounds times two car counts give four runs, each with its own pair of worlds.
BENCHMARK(BM_WheelStep)
    ->ArgNames({"flat", "cars"})
    ->ArgsProduct({{kHeightfield, kFlat}, {8, 100}})
    ->Unit(benchmark::kMicrosecond);

// Our wheel model is to cost no more than Bullet's vehicle on either ground, with few or many cars.
const bool kWheelGoal = bench::AddGoal(
    {"BM_WheelStep/", "ratio", 1.0, true, "our wheel step / btRaycastVehicle's, same cars"});

// Our cost per car at 100 cars against 6, on the same ground, stepped in turns.
void BM_WheelScaling(benchmark::State& state) {
    auto ground = static_cast<Ground>(state.range(0));
    // Each group has its own engine and scene. The counts 6 and 100 are repeated as divisors below
    // and must be changed together with them.
    OurCars few(6, ground), many(100, ground);
    for (int i = 0; i < 100; ++i) {
        few.Step();
        many.Step();
    }
    double fewSeconds = 0, manySeconds = 0;
    long steps = 0;
    for (auto _ : state) {
        if (++steps % kResetSteps == 0) {
            few.Reset();
            many.Reset();
        }
        auto t0 = Clock::now();
        few.Step();
        auto t1 = Clock::now();
        many.Step();
        auto t2 = Clock::now();
        fewSeconds += Seconds(t0, t1);
        manySeconds += Seconds(t1, t2);
    }
    // If a step takes 12 us for 6 cars and 150 us for 100, the costs are 2 and 1.5 us per car and
    // the scaling is 0.75. Below 1, a car gets cheaper in a crowd; above 1, dearer.
    double perFew = 1e6 * fewSeconds / static_cast<double>(steps) / 6.0;
    double perMany = 1e6 * manySeconds / static_cast<double>(steps) / 100.0;
    state.counters["us_per_car_6"] = perFew;
    state.counters["us_per_car_100"] = perMany;
    state.counters["scaling"] = perFew > 0 ? perMany / perFew : 0.0;
}
BENCHMARK(BM_WheelScaling)
    ->ArgNames({"flat"})
    ->Arg(kHeightfield)
    ->Arg(kFlat)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dustrun
