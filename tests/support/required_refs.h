#pragma once
// For fixtures that build a component in code rather than load it: fills every required
// designer reference of its type that the fixture left empty, as a scene would have to. Each
// gets a blank object named after the field; a component reference gets the wanted component
// on an inactive object of its own, so that its behaviour stays out of the test. Lists get one
// entry. Templates and calls are left to the fixture, which fills them where its test uses them.
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/data_error.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"

namespace dustrun::test {

class BlankTargets : public LoadContext {
  public:
    explicit BlankTargets(Scene& scene) : scene_(scene) {}
    SceneObject* ResolveObject(const std::string& ref) override {
        return scene_.CreateObject(ref.substr(1));
    }
    Component* ResolveComponent(const std::string& ref, const TypeInfo& wanted) override {
        if (!wanted.create) throw std::logic_error("cannot fill " + ref + ": " + wanted.name);
        SceneObject* holder = scene_.CreateObject(ref.substr(1));
        holder->SetActive(false);
        return holder->Add(wanted);
    }
    TemplateRef ResolveTemplate(const std::string&) override {
        codec::Fail("templates are the fixture's");
    }

  private:
    Scene& scene_;
};

inline void FillRequiredRefs(Component& c) {
    BlankTargets blanks(c.scene());
    void* object = c.type().toObject(&c);
    for (const FieldInfo& f : c.type().fields) {
        if (!f.required || !f.read || (f.requiredWhen && !f.requiredWhen(object))) continue;
        const Json value = f.write(object);
        if (!value.is_null() && !(value.is_array() && value.empty())) continue;
        const Json ref = "#" + f.name;
        try {
            f.read(object, value.is_array() ? Json::array({ref}) : ref, blanks);
        } catch (const DataError&) {
            // A template or a call: the fixture's.
        }
    }
}

// A shipped scene with `field` taken out of the first component of type `type` (in file order):
// the scene and that component's JSON pointer, where the load must fail.
inline std::pair<Json, std::string> SceneWithout(Json scene, const std::string& type,
                                                 const std::string& field) {
    std::string found;
    auto visit = [&](auto& self, Json& objects, const std::string& at) -> void {
        for (std::size_t i = 0; i < objects.size() && found.empty(); ++i) {
            Json& o = objects[i];
            const std::string here = at + "/" + std::to_string(i);
            if (o.contains("components"))
                for (std::size_t c = 0; c < o["components"].size() && found.empty(); ++c) {
                    Json& component = o["components"][c];
                    if (component.value("type", "") != type) continue;
                    if (component.contains("fields")) component["fields"].erase(field);
                    found = here + "/components/" + std::to_string(c);
                }
            if (o.contains("children")) self(self, o["children"], here + "/children");
        }
    };
    visit(visit, scene["objects"], "/objects");
    if (found.empty()) throw std::logic_error("no " + type + " in the scene");
    return {std::move(scene), found};
}

}  // namespace dustrun::test
