#pragma once
namespace dustrun {
class TypeRegistry;
// The drift map's advertising.
void RegisterAdsTypes(TypeRegistry& registry);
}  // namespace dustrun
