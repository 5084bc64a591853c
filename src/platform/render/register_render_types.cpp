#include "platform/render/register_render_types.h"

#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace dustrun {

void RegisterRenderTypes(TypeRegistry& r) {
    r.AddEnum<PrimitiveMesh>("PrimitiveMesh",
                             {{"box", static_cast<int>(PrimitiveMesh::Box)},
                              {"sphere", static_cast<int>(PrimitiveMesh::Sphere)},
                              {"cylinder", static_cast<int>(PrimitiveMesh::Cylinder)},
                              {"plane", static_cast<int>(PrimitiveMesh::Plane)},
                              {"capsule", static_cast<int>(PrimitiveMesh::Capsule)}});
    r.AddComponent<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("visible", &MeshRenderer::visible);
    r.AddComponent<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth);
    r.AddComponent<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
    r.AddComponent<RenderSettings>("RenderSettings")
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("ambientColor", &RenderSettings::ambientColor)
        .Field("skyColor", &RenderSettings::skyColor);
}

}  // namespace dustrun
