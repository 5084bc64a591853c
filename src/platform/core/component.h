#pragma once
// Base of every behaviour attached to a scene object. The scene calls the hooks; see scene.h for
// the order of a frame and the start queue.
#include <cstdint>
#include <string>
#include <type_traits>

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

// The per-step hooks a component type overrides. The frame loop keeps a list per hook of the
// live components whose type overrides it, and contact events skip types that override none.
enum ComponentHook : std::uint8_t {
    kHookFixedUpdate = 1 << 0,
    kHookUpdate = 1 << 1,
    kHookLateUpdate = 1 << 2,
    kHookTrigger = 1 << 3,    // any of OnTriggerEnter/Stay/Exit
    kHookCollision = 1 << 4,  // any of OnCollisionEnter/Stay/Exit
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
    // Whether this component's type overrides any of the given hooks (ComponentHook bits).
    bool Implements(std::uint8_t hooks) const;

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
    std::uint8_t listed_ = 0;  // ComponentHook bits of the scene's hook lists it is in
};

// The ComponentHook bits that T overrides (somewhere between Component and T).
template <class T>
constexpr std::uint8_t HooksOverriddenBy() {
    std::uint8_t h = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
        h |= kHookFixedUpdate;
    if (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) h |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
        h |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)> ||
        !std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)> ||
        !std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>)
        h |= kHookTrigger;
    if (!std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Component::OnCollisionEnter)> ||
        !std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)> ||
        !std::is_same_v<decltype(&T::OnCollisionExit), decltype(&Component::OnCollisionExit)>)
        h |= kHookCollision;
    return h;
}

}  // namespace dustrun
