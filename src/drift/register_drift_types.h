#pragma once
namespace dustrun {
class TypeRegistry;
// The drift map's scorer.
void RegisterDriftTypes(TypeRegistry& registry);
}  // namespace dustrun
