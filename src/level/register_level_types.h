#pragma once
namespace dustrun {
class TypeRegistry;
// levelmanagerscript, startcount, varoanimate.
void RegisterLevelTypes(TypeRegistry& registry);
}  // namespace dustrun
