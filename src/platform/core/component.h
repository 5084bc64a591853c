#pragma once
// Base of every behaviour attached to a scene object. The scene calls the hooks; see scene.h for
// the order of a frame and the start queue.
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace dustrun {

class Collider;
class RigidBody;
class Scene;
class SceneObject;
class Transform;
struct TypeInfo;
class Engine;

// One contact between two bodies, as the contact hooks see it.
struct Contact {
    Collider* collider = nullptr;   // the other collider
    RigidBody* body = nullptr;      // the other collider's body, null when static
    SceneObject* object = nullptr;  // the other collider's object
    Vec3 point{0.0f};               // world contact point, metres
    Vec3 normal{0.0f};              // world contact normal, pointing toward this body
    Vec3 relativeVelocity{0.0f};    // other's velocity minus ours at the contact, m/s
};

// The per-step hooks a component type overrides. The frame loop keeps a list per hook of the
// live components whose type overrides it, and contact events skip types that override none.
enum ComponentHook : std::uint8_t {
    kHookPhysicsStep = 1 << 0,
    kHookUpdate = 1 << 1,
    kHookAfterUpdate = 1 << 2,
    kHookOverlap = 1 << 3,  // any of OnOverlapBegin/Step/End
    kHookContact = 1 << 4,  // any of OnContactBegin/Step/End
};

// Hold other components in a Ref<T>: it reads null once the component is destroyed.
class Component : public RefTarget {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Init() {}
    virtual void OnStartRunning() {}
    virtual void OnStopRunning() {}
    virtual void Start() {}
    virtual void PhysicsStep() {}
    virtual void Update() {}
    virtual void AfterUpdate() {}
    virtual void OnOverlapBegin(Collider&) {}
    virtual void OnOverlapStep(Collider&) {}
    virtual void OnOverlapEnd(Collider&) {}
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactStep(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnDestroy() {}

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, not destroyed, and its object active in the scene: its hooks run.
    bool running() const;
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }
    // Whether this component's type overrides any of the given hooks (ComponentHook bits).
    bool Implements(std::uint8_t hooks) const;

    // Component of another type on the same object, or null.
    template <class T>
    T* Find() const;

  private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order, breaks ties in the start queue
    bool enabled_ = true;
    bool initialized_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool startedRunning_ = false;  // balances OnStartRunning/OnStopRunning
    bool destroyed_ = false;
    std::uint8_t listed_ = 0;  // ComponentHook bits of the scene's hook lists it is in
};

// The ComponentHook bits that T overrides (somewhere between Component and T).
template <class T>
constexpr std::uint8_t HooksOverriddenBy() {
    std::uint8_t h = 0;
    if (!std::is_same_v<decltype(&T::PhysicsStep), decltype(&Component::PhysicsStep)>)
        h |= kHookPhysicsStep;
    if (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) h |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::AfterUpdate), decltype(&Component::AfterUpdate)>)
        h |= kHookAfterUpdate;
    if (!std::is_same_v<decltype(&T::OnOverlapBegin), decltype(&Component::OnOverlapBegin)> ||
        !std::is_same_v<decltype(&T::OnOverlapStep), decltype(&Component::OnOverlapStep)> ||
        !std::is_same_v<decltype(&T::OnOverlapEnd), decltype(&Component::OnOverlapEnd)>)
        h |= kHookOverlap;
    if (!std::is_same_v<decltype(&T::OnContactBegin), decltype(&Component::OnContactBegin)> ||
        !std::is_same_v<decltype(&T::OnContactStep), decltype(&Component::OnContactStep)> ||
        !std::is_same_v<decltype(&T::OnContactEnd), decltype(&Component::OnContactEnd)>)
        h |= kHookContact;
    return h;
}

}  // namespace dustrun
