#pragma once
namespace dustrun {
class TypeRegistry;
// Canvas, UiRect, Text, Image, Button and the UiAnchor and TextAlignment names.
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace dustrun
