/*
 * Keeps a node's cached in-scene flag in step with its own flag, its parent and its life, and
 * creates and looks up its components and children. The scene is told of a change once the node's
 * own state is set, since hooks may run from that call. Lookups skip destroyed entries and give
 * null when nothing matches.
 */
#include "platform/core/scene_object.h"

#include "platform/core/scene.h"

namespace dustrun {

SceneObject::SceneObject(Scene* scene, std::string n)
    : name(std::move(n)), scene_(scene), transform_(this) {}

SceneObject::~SceneObject() = default;

// The parent's cached flag must already be right, so a change is applied to this node before its
// children are visited.
void SceneObject::RefreshActiveInScene() {
    const Transform* parent = transform_.parent();
    bool active = active_ && !destroyed_ && (!parent || parent->object().activeInScene_);
    if (active == activeInScene_) return;  // the subtree below already agrees
    activeInScene_ = active;
    for (auto& c : components_) scene_->SyncHookLists(*c);
    for (Transform* child : transform_.children()) child->object().RefreshActiveInScene();
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // Every flag below is right before any hook runs, as if it were asked of the parents.
    RefreshActiveInScene();
    // Sent even when an inactive parent kept the in-scene flag from changing.
    scene_->OnActiveChanged(*this);
}

Component* SceneObject::Add(const TypeInfo& type) {
    if (!type.create) throw std::logic_error("type " + type.name + " cannot be created");
    auto component = type.create();
    Component* c = component.get();
    // Owner and type must be set before OnComponentAdded, as the component's hooks may run inside
    // it.
    c->owner_ = this;
    c->type_ = &type;
    components_.push_back(std::move(component));
    scene_->OnComponentAdded(*c);
    return c;
}

// An exact type name wins over a derived type, even one added earlier.
Component* SceneObject::FindByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->destroyed() && c->type_->name == typeName) return c.get();
    // A base type's name finds a derived component too.
    if (const TypeInfo* t = TypeRegistry::Global().Find(typeName); t && t->isInstance)
        for (auto& c : components_)
            if (!c->destroyed() && t->isInstance(c.get())) return c.get();
    return nullptr;
}

// An empty path gives this object. "A/B" takes the first live child named A and looks for B under
// it alone; a second A is not tried.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (Transform* child : current->transform_.children())
            if (!child->object().destroyed_ && child->object().name == part) {
                next = &child->object();
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
    std::string p = name;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        p = t->object().name + "/" + p;
    return p;
}

}  // namespace dustrun
