#pragma once
namespace dustrun {
class TypeRegistry;
// The track's components: helpscript.
void RegisterTrackTypes(TypeRegistry& registry);
}  // namespace dustrun
