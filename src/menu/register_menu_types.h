#pragma once
namespace dustrun {
class TypeRegistry;
// mainmenuescript, levelopen, levelselectscript and settingscript.
void RegisterMenuTypes(TypeRegistry& registry);
}  // namespace dustrun
