/*
 * Builds scene data as Json values, so a test can write a UI tree as nested calls. The component
 * builders return entries for a node's components list, and the node builders wrap such entries
 * and the child nodes into named objects.
 */
#pragma once
// Short builders for UI objects in test scenes.
#include <string>

#include "platform/core/type_registry.h"

namespace dustrun::test {

inline Json UiNode(const std::string& name, Json components, Json children = Json::array()) {
    return {
        {"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}
inline Json CanvasNode(const std::string& name, Json children, int sortOrder = 0) {
    return UiNode(name, Json::array({{{"type", "Canvas"}, {"fields", {{"sortOrder", sortOrder}}}}}),
                  std::move(children));
}
inline Json RectOf(const std::string& anchor, float x, float y, float width, float height) {
    return {
        {"type", "UiRect"},
        {"fields", {{"anchor", anchor}, {"x", x}, {"y", y}, {"width", width}, {"height", height}}}};
}
inline Json ImageOf(bool blocksPointer = true) {
    return {{"type", "Image"},
            {"fields", {{"color", {0.5, 0.5, 0.5}}, {"blocksPointer", blocksPointer}}}};
}
// The interactable argument is written last, so it replaces a value of that name already in
// fields.
inline Json ButtonOf(bool interactable = true, Json fields = Json::object()) {
    fields["interactable"] = interactable;
    return {{"type", "Button"}, {"fields", std::move(fields)}};
}
inline Json TextOf(const std::string& text) {
    return {{"type", "Text"}, {"fields", {{"text", text}}}};
}

}  // namespace dustrun::test
