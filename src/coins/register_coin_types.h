#pragma once
namespace dustrun {
class TypeRegistry;
// Coins on the map that pay money or a bonus.
void RegisterCoinTypes(TypeRegistry& registry);
}  // namespace dustrun
