#include "platform/ui/register_ui_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace dustrun {

void RegisterUiTypes(TypeRegistry& r) {
    auto id = [](auto e) { return static_cast<int>(e); };
    r.AddEnum<UiAnchor>("UiAnchor", {{"center", id(UiAnchor::Center)},
                                     {"top-left", id(UiAnchor::TopLeft)},
                                     {"top", id(UiAnchor::Top)},
                                     {"top-right", id(UiAnchor::TopRight)},
                                     {"left", id(UiAnchor::Left)},
                                     {"right", id(UiAnchor::Right)},
                                     {"bottom-left", id(UiAnchor::BottomLeft)},
                                     {"bottom", id(UiAnchor::Bottom)},
                                     {"bottom-right", id(UiAnchor::BottomRight)}});
    r.AddEnum<TextAlignment>("TextAlignment", {{"left", id(TextAlignment::Left)},
                                               {"center", id(TextAlignment::Center)},
                                               {"right", id(TextAlignment::Right)}});
    r.AddComponent<Canvas>("Canvas")
        .Field("referenceWidth", &Canvas::referenceWidth)
        .Field("referenceHeight", &Canvas::referenceHeight)
        .Field("sortOrder", &Canvas::sortOrder);
    r.AddComponent<UiRect>("UiRect")
        .Field("anchor", &UiRect::anchor)
        .Field("x", &UiRect::x)
        .Field("y", &UiRect::y)
        .Field("width", &UiRect::width)
        .Field("height", &UiRect::height);
    r.AddComponent<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment);
    r.AddComponent<Image>("Image")
        .Field("color", &Image::color)
        .Field("alpha", &Image::alpha)
        .Field("blocksPointer", &Image::blocksPointer);
    r.AddComponent<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Property("pressed", &Button::pressed)
        .Method("Click", &Button::Click)
        .Method("Press", &Button::Press)
        .Method("Release", &Button::Release);
}

}  // namespace dustrun
