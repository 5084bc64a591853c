#include "platform/ui/register_ui_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/loading_panel.h"
#include "platform/ui/popup.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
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
    r.AddComponentType<Canvas>("Canvas")
        .Field("referenceWidth", &Canvas::referenceWidth)
        .Field("referenceHeight", &Canvas::referenceHeight)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("keyboardNavigation", &Canvas::keyboardNavigation);
    r.AddComponentType<UiRect>("UiRect")
        .Field("anchor", &UiRect::anchor)
        .Field("x", &UiRect::x)
        .Field("y", &UiRect::y)
        .Field("width", &UiRect::width)
        .Field("height", &UiRect::height);
    r.AddComponentType<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment);
    r.AddComponentType<Image>("Image")
        .Field("color", &Image::color)
        .Field("alpha", &Image::alpha)
        .Field("blocksPointer", &Image::blocksPointer)
        .Field("sprite", &Image::sprite)
        .Field("rounding", &Image::rounding);
    r.AddComponentType<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Property("pressed", &Button::pressed)
        .Method("Click", &Button::Click)
        .Method("Press", &Button::Press)
        .Method("Release", &Button::Release);
    r.AddComponentType<Toggle>("Toggle")
        .Field("isOn", &Toggle::isOn)
        .Field("interactable", &Toggle::interactable)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("Click", &Toggle::Click);
    r.AddComponentType<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("interactable", &Slider::interactable)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue)
        .Method("Step", &Slider::Step);
    r.AddComponentType<Dropdown>("Dropdown")
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("interactable", &Dropdown::interactable)
        .Field("fontSize", &Dropdown::fontSize)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Property("expanded", &Dropdown::expanded)
        .Property("caption", &Dropdown::caption)
        .Method("SetValue", &Dropdown::SetValue)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide)
        .Method("Click", &Dropdown::Click);
    r.AddComponentType<Popup>("Popup")
        .Field("dim", &Popup::dim)
        .Method("Open", &Popup::Open)
        .Method("Close", &Popup::Close);
    r.AddComponentType<LoadingPanel>("LoadingPanel")
        .Field("caption", &LoadingPanel::caption)
        .Property("shownFor", [](const LoadingPanel& p) { return p.shownFor; });
}

}  // namespace dustrun
