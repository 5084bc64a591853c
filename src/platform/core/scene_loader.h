#pragma once
// Builds scenes and template copies from their JSON descriptions.
//
// An object: {"id": "car", "name": "Car", "tag": "Player", "active": true,
//             "position": [x, y, z], "rotation": [pitch, yaw, roll] (degrees), "scale": [x, y, z],
//             "components": [{"type": "CarController", "enabled": true, "fields": {...}}],
//             "children": [objects...]}
// or an instance of a template: {"template": "@templates/x.json", "id", "name", "tag", "active",
//             "position", "rotation", "scale", "fields": {"Type" | "Child/Path:Type": {...}},
//             "components": [extra components], "children": [extra children]}
// References in fields: "#id" an object, "#id/Type" a component, "@path" a template. Ids are
// local to the file (a template's ids point into the new copy).
#include <memory>
#include <string>

#include "platform/core/scene.h"

namespace dustrun {

class SceneLoader {
  public:
    // Loads the scene of a build index; DataError with file, pointer and reason on bad data.
    static std::unique_ptr<Scene> Load(EngineCore& engine, int buildIndex);
    static std::unique_ptr<Scene> LoadFile(EngineCore& engine, const std::string& file,
                                           int buildIndex);
    static SceneObject* CloneTemplate(Scene& scene, const Template& tmpl, const Vec3& position,
                                      const Quat& rotation, Transform* parent);
    // Builds the template once into a scratch scene so that its errors surface at load time.
    static void ValidateTemplate(EngineCore& engine, const Template& tmpl, bool copiedAtRunTime);
};

}  // namespace dustrun
