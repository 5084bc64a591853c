#pragma once
namespace dustrun {
class TypeRegistry;
// carsmanager, rayvision, dragscript, TRAFFPOINTSCRIPT, truckdisable and the ray-hit record.
void RegisterTrafficTypes(TypeRegistry& registry);
}  // namespace dustrun
