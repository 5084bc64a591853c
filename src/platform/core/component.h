#pragma once
// Base of every behaviour attached to a scene object. The scene calls the hooks; see scene.h for
// the order of a frame and the start queue.
#include <cstdint>
#include <string>

#include "platform/core/math.h"

namespace dustrun {

class Collider;
class RigidBody;
class Scene;
class SceneObject;
class Transform;
struct TypeInfo;
class Engine;

// One contact between two bodies, as the collision hooks see it.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    RigidBody* rigidbody = nullptr;     // the other collider's body, null when static
    SceneObject* gameObject = nullptr;  // the other collider's object
    Vec3 point{0.0f};                   // world contact point, metres
    Vec3 normal{0.0f};                  // world contact normal, pointing toward this body
    Vec3 relativeVelocity{0.0f};        // other's velocity minus ours at the contact, m/s
};

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnDestroy() {}

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }

    // Component of another type on the same object.
    template <class T>
    T* GetComponent() const;

  private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order, breaks ties in the start queue
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false;  // balances OnEnable/OnDisable
    bool destroyed_ = false;
};

}  // namespace dustrun
