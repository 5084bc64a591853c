/*
 * Walks the car's tree once and rebuilds its visible meshes as direct children of a new root, so
 * the copy is flat and keeps no link to the car's own objects.
 */
#include "ghost/ghost_look.h"

#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

namespace dustrun {

SceneObject* MakeGhostLook(Scene& scene, const SceneObject& car) {
    SceneObject* ghost = scene.CreateObject("Ghost");
    Vec3 carPosition;
    Quat carRotation;
    car.transform().GetWorldPose(carPosition, carRotation);
    ghost->transform().SetPositionAndRotation(carPosition, carRotation);
    const Quat inverse = glm::inverse(carRotation);
    std::vector<MeshRenderer*> meshes;
    car.FindAllInChildren(meshes);
    for (const MeshRenderer* m : meshes) {
        if (!m->visible || !m->object().activeInScene()) continue;
        const Transform& t = m->transform();
        SceneObject* part = scene.CreateObject(m->object().name, &ghost->transform());
        // The world offset is turned into the car's axes, so each part keeps its place whichever
        // way the car faces. Flattening drops the parents in between, which is why lossyScale, the
        // scale of the whole chain, becomes the local scale.
        part->transform().localPosition = inverse * (t.position() - carPosition);
        part->transform().localRotation = inverse * t.rotation();
        part->transform().localScale = t.lossyScale();
        auto* copy = part->Add<MeshRenderer>();
        copy->mesh = m->mesh;
        copy->body = m->body;
        copy->color = glm::mix(m->color, kGhostTint, kGhostTintShare);
        copy->smoothness = 0.0f;
        copy->emission = 0.3f;
        copy->castShadows = false;
        copy->alpha = kGhostAlpha;
    }
    return ghost;
}

}  // namespace dustrun
