#pragma once
namespace dustrun {
class TypeRegistry;
// The city generator, its building markers and thinning, and the walker and viewer that look
// at a generated city.
void RegisterCitygenTypes(TypeRegistry& registry);
}  // namespace dustrun
