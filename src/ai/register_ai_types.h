#pragma once
namespace dustrun {
class TypeRegistry;
// WaypointCircuit, WaypointProgressTracker, CarAIControl, aimanager, aispawner, dragpointscript
// and their records and enumerations.
void RegisterAiTypes(TypeRegistry& registry);
}  // namespace dustrun
