#pragma once
namespace dustrun {
class TypeRegistry;
// The race interface the track's finish lines are wired to (registered before its users).
void RegisterRaceTypes(TypeRegistry& registry);
}  // namespace dustrun
