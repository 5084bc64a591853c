#pragma once
// Small scenes for the physics tests: a live scene over a throwaway engine, builders for ground,
// boxes, a heightfield and a four-wheeled box car, and a probe component that records events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "platform/render/terrain.h"
#include "support/test_engine.h"

namespace dustrun::test {

// Counts the events its object receives; `onEvent` may act on them (destroy, deactivate...).
class PhysicsProbe : public Component {
  public:
    int overlapBegin = 0, overlapStep = 0, overlapEnd = 0;
    int contactBegin = 0, contactStep = 0, contactEnd = 0;
    std::vector<std::string> entered;  // names of the objects whose colliders entered triggers
    Contact firstContact;              // of the last enter
    Contact lastContact;               // of the last enter or stay
    std::function<void(const char* kind, Collider& other)> onEvent;

    void OnOverlapBegin(Collider& c) override {
        ++overlapBegin;
        entered.push_back(c.object().name);
        Fire("enter", c);
    }
    void OnOverlapStep(Collider& c) override {
        ++overlapStep;
        Fire("stay", c);
    }
    void OnOverlapEnd(Collider& c) override {
        ++overlapEnd;
        Fire("exit", c);
    }
    void OnContactBegin(const Contact& c) override {
        ++contactBegin;
        firstContact = lastContact = c;
        Fire("center", *c.collider);
    }
    void OnContactStep(const Contact& c) override {
        ++contactStep;
        lastContact = c;
    }
    void OnContactEnd(const Contact& c) override {
        ++contactEnd;
        Fire("cexit", *c.collider);
    }

    static void Register() {
        static bool done = false;
        if (!done) TypeRegistry::Global().AddComponentType<PhysicsProbe>("PhysicsTestProbe");
        done = true;
    }

  private:
    void Fire(const char* kind, Collider& other) {
        if (onEvent) onEvent(kind, other);
    }
};

struct TestCar {
    SceneObject* root = nullptr;
    RigidBody* body = nullptr;
    Wheel* wheels[4] = {};
    void ForEach(const std::function<void(Wheel&)>& f) {
        for (Wheel* w : wheels) f(*w);
    }
};

class PhysicsScene {
  public:
    static constexpr float kStep = 0.02f;  // one physics step per frame

    PhysicsScene() {
        PhysicsProbe::Register();
        scene_ = env_.EmptyScene(1);
    }

    Scene& scene() { return *scene_; }
    PhysicsWorld& world() { return scene_->System<PhysicsWorld>(); }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) scene_->RunFrame(kStep);
    }
    void Run(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

    SceneObject* Object(const std::string& name, const Vec3& position,
                        Transform* parent = nullptr) {
        SceneObject* o = scene_->CreateObject(name, parent);
        o->transform().localPosition = position;
        return o;
    }
    // A static box whose top face is at y = 0 (rotated about x by `slopeDegrees`).
    SceneObject* Ground(float slopeDegrees = 0.0f, float size = 400.0f) {
        SceneObject* g = Object("Ground", Vec3(0.0f));
        g->transform().localRotation = AngleAxis(slopeDegrees, Vec3(1, 0, 0));
        auto* box = g->Add<BoxCollider>();
        box->size = Vec3(size, 1.0f, size);
        box->center = Vec3(0.0f, -0.5f, 0.0f);
        return g;
    }
    BoxCollider* StaticBox(const std::string& name, const Vec3& position, const Vec3& size,
                           bool trigger = false) {
        auto* box = Object(name, position)->Add<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    RigidBody* DynamicBox(const std::string& name, const Vec3& position, const Vec3& size,
                          float mass = 1.0f) {
        SceneObject* o = Object(name, position);
        o->Add<BoxCollider>()->size = size;
        auto* rb = o->Add<RigidBody>();
        rb->mass = mass;
        return rb;
    }
    // Rolling noise hills with a flat start pad, corner at (-size/2, 0, -size/2).
    Terrain* Hills(float size = 600.0f, float maxHeight = 8.0f) {
        SceneObject* o = Object("Terrain", Vec3(-size * 0.5f, 0.0f, -size * 0.5f));
        o->tag = "terrain";
        auto* t = o->Add<Terrain>();
        t->sizeX = t->sizeZ = size;
        t->maxHeight = maxHeight;
        t->resolution = 257;
        t->noiseScale = 1.0f / 60.0f;
        t->octaves = 3;
        o->Add<TerrainCollider>();
        return t;
    }
    // A 1500 kg box car on four wheels, its body centre at `position`.
    TestCar Car(const Vec3& position, const Quat& rotation = Quat(1, 0, 0, 0)) {
        TestCar car;
        car.root = Object("Car", position);
        car.root->transform().localRotation = rotation;
        auto* box = car.root->Add<BoxCollider>();
        box->size = Vec3(1.8f, 0.5f, 4.0f);
        car.body = car.root->Add<RigidBody>();
        car.body->mass = 1500.0f;
        car.body->angularDrag = 0.05f;
        const Vec3 mounts[4] = {
            {-0.8f, -0.1f, 1.3f}, {0.8f, -0.1f, 1.3f}, {-0.8f, -0.1f, -1.3f}, {0.8f, -0.1f, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            SceneObject* w = Object("Wheel" + std::to_string(i), mounts[i], &car.root->transform());
            car.wheels[i] = w->Add<Wheel>();
            car.wheels[i]->radius = 0.35f;
        }
        return car;
    }
    // Height the test car's body centre rests at above the ground: radius + half the travel +
    // mount.
    static constexpr float kCarRestHeight = 0.35f + 0.15f + 0.1f;

  private:
    TestEngine env_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace dustrun::test
