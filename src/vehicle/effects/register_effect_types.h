#pragma once
namespace dustrun {
class TypeRegistry;
// effectsscript, engineeffect, spark, collision, watereffect and the car visuals.
void RegisterVehicleEffectTypes(TypeRegistry& registry);
}  // namespace dustrun
