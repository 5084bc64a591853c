#pragma once
namespace dustrun {
class TypeRegistry;
// CarController, WheelEffects, CarDriveType and SpeedType.
void RegisterVehicleTypes(TypeRegistry& registry);
}  // namespace dustrun
