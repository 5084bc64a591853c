#pragma once
namespace dustrun {
class TypeRegistry;
// The race rules on the track: finish lines, laps and the rally.
void RegisterTrackTypes(TypeRegistry& registry);
}  // namespace dustrun
