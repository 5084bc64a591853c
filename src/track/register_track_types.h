#pragma once
namespace dustrun {
class TypeRegistry;
// The race rules on the track: finish lines, laps, the rally, drift scoring, coins.
void RegisterTrackTypes(TypeRegistry& registry);
}  // namespace dustrun
