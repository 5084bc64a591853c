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
        .FIELD_OF(Canvas, referenceWidth)
        .FIELD_OF(Canvas, referenceHeight)
        .FIELD_OF(Canvas, sortOrder)
        .FIELD_OF(Canvas, keyboardNavigation);
    r.AddComponentType<UiRect>("UiRect")
        .FIELD_OF(UiRect, anchor)
        .FIELD_OF(UiRect, x)
        .FIELD_OF(UiRect, y)
        .FIELD_OF(UiRect, width)
        .FIELD_OF(UiRect, height);
    r.AddComponentType<Text>("Text")
        .FIELD_OF(Text, text)
        .FIELD_OF(Text, fontSize)
        .FIELD_OF(Text, color)
        .FIELD_OF(Text, alignment);
    r.AddComponentType<Image>("Image")
        .FIELD_OF(Image, color)
        .FIELD_OF(Image, alpha)
        .FIELD_OF(Image, blocksPointer)
        .FIELD_OF(Image, sprite)
        .FIELD_OF(Image, rounding);
    r.AddComponentType<Button>("Button")
        .FIELD_OF(Button, interactable)
        .FIELD_OF(Button, onClick)
        .FIELD_OF(Button, onPress)
        .FIELD_OF(Button, onRelease)
        .VALUE_OF(Button, pressed)
        .METHOD_OF(Button, Click)
        .METHOD_OF(Button, Press)
        .METHOD_OF(Button, Release);
    r.AddComponentType<Toggle>("Toggle")
        .FIELD_OF(Toggle, isOn)
        .FIELD_OF(Toggle, interactable)
        .FIELD_OF(Toggle, onValueChanged)
        .METHOD_OF(Toggle, SetIsOn)
        .METHOD_OF(Toggle, Click);
    r.AddComponentType<Slider>("Slider")
        .FIELD_OF(Slider, minValue)
        .FIELD_OF(Slider, maxValue)
        .FIELD_OF(Slider, wholeNumbers)
        .FIELD_OF(Slider, value)
        .FIELD_OF(Slider, interactable)
        .FIELD_OF(Slider, onValueChanged)
        .METHOD_OF(Slider, SetValue)
        .METHOD_OF(Slider, Step);
    r.AddComponentType<Dropdown>("Dropdown")
        .FIELD_OF(Dropdown, options)
        .FIELD_OF(Dropdown, value)
        .FIELD_OF(Dropdown, interactable)
        .FIELD_OF(Dropdown, fontSize)
        .FIELD_OF(Dropdown, itemHeight)
        .FIELD_OF(Dropdown, onValueChanged)
        .VALUE_OF(Dropdown, expanded)
        .VALUE_OF(Dropdown, caption)
        .METHOD_OF(Dropdown, SetValue)
        .METHOD_OF(Dropdown, Show)
        .METHOD_OF(Dropdown, Hide)
        .METHOD_OF(Dropdown, Click);
    r.AddComponentType<Popup>("Popup")
        .FIELD_OF(Popup, dim)
        .METHOD_OF(Popup, Open)
        .METHOD_OF(Popup, Close);
    r.AddComponentType<LoadingPanel>("LoadingPanel")
        .FIELD_OF(LoadingPanel, caption)
        .VALUE_OF(LoadingPanel, shownFor);
}

}  // namespace dustrun
