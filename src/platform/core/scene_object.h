#pragma once
// A node of a scene: name, tag, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace dustrun {

class Scene;

// Hold objects in a Ref<SceneObject>: it reads null once the object is destroyed.
class SceneObject : public RefTarget {
  public:
    SceneObject(Scene* scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // Its own flag, as SetActive left it; see activeInScene for what takes effect.
    bool active() const { return active_; }
    // Active in the scene: it and every parent are active, and it is not destroyed. Cached, and
    // refreshed through the subtree whenever an object's own flag, parent or life changes.
    bool activeInScene() const { return activeInScene_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }
    bool HasTag(std::string_view t) const { return tag == t; }

    // Creates a component; on an active object in a running scene Init and OnStartRunning run now.
    template <class T>
    T* Add() {
        return static_cast<T*>(Add(TypeOf<T>()));
    }
    Component* Add(const TypeInfo& type);

    template <class T>
    T* Find() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    template <class T>
    T* FindInChildren(bool includeInactive = false) const;
    template <class T>
    T* FindInParents() const;
    template <class T>
    void FindAllInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    Component* FindByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Direct child by name, or a '/'-separated path of names below this object.
    SceneObject* FindChild(std::string_view path) const;
    // Names from the root down, separated by '/'.
    std::string Path() const;

  private:
    friend class Scene;
    friend class Transform;
    template <class T>
    static const TypeInfo& TypeOf();
    // Recomputes the cached flag from the parent's and passes a change down the subtree.
    void RefreshActiveInScene();

    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
    bool activeInScene_ = true;
};

template <class T>
T* Component::Find() const {
    return owner_->Find<T>();
}

template <class T>
T* SceneObject::FindInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInScene()) return nullptr;
    if (auto* c = Find<T>()) return c;
    for (Transform* child : transform_.children())
        if (auto* c = child->object().FindInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
T* SceneObject::FindInParents() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->object().Find<T>()) return c;
    return nullptr;
}

template <class T>
void SceneObject::FindAllInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInScene()) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    for (Transform* child : transform_.children())
        child->object().FindAllInChildren(out, includeInactive);
}

}  // namespace dustrun

#include "platform/core/type_registry.h"

namespace dustrun {
template <class T>
const TypeInfo& SceneObject::TypeOf() {
    return TypeRegistry::Global().Get<T>();
}
}  // namespace dustrun
