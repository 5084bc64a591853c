#pragma once
namespace dustrun {
class TypeRegistry;
// MeshRenderer, Camera, Light, RenderSettings, ReflectionProbe, PostProcessVolume and the
// PrimitiveMesh names.
void RegisterRenderTypes(TypeRegistry& registry);
}  // namespace dustrun
