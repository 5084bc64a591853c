#pragma once
namespace dustrun {
class TypeRegistry;
// CarUserControl, spawnscript, DesktopDriveKeys, and the platform pieces they drive:
// SteeringWheel and ChaseCamera.
void RegisterPlayerVehicleTypes(TypeRegistry& registry);
}  // namespace dustrun
