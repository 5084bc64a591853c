/*
 * Describes the UI components to the type registry by name: the enums first, then each component
 * with its fields, read-out values and callable methods. Settings a designer edits are listed as
 * fields, while state the running game produces is listed as values. The strings are the names the
 * registry is given, so they have to stay in step with whatever refers to these types by name.
 */
#include "platform/ui/register_ui_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/fade_away.h"
#include "platform/ui/focus_marks.h"
#include "platform/ui/image.h"
#include "platform/ui/loading_panel.h"
#include "platform/ui/minimap.h"
#include "platform/ui/popup.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"

namespace dustrun {

void RegisterUiTypes(TypeRegistry& r) {
    // Turns an enumerator of either enum into the int its name table holds.
    auto id = [](auto e) { return static_cast<int>(e); };
    // Each name is paired with its enumerator and not with a position, so reordering the enum
    // leaves the names right.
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
    r.AddComponentType<Canvas>("Canvas").FIELDS_OF(Canvas, referenceWidth, referenceHeight,
                                                   sortOrder, keyboardNavigation);
    r.AddComponentType<UiRect>("UiRect").FIELDS_OF(UiRect, anchor, x, y, width, height);
    r.AddComponentType<Text>("Text").FIELDS_OF(Text, text, prefix, suffix, fontSize, color, alpha,
                                               alignment);
    r.AddComponentType<Image>("Image").FIELDS_OF(Image, color, alpha, blocksPointer, sprite,
                                                 rounding);
    // The margin range matches the clamp in FitToRoads. The roads, dots and ring position are not
    // registered; the game writes them directly.
    r.AddComponentType<MiniMap>("MiniMap")
        .FIELDS_OF(MiniMap, background, highlightColor, roadColor)
        .FIELD_OF(MiniMap, alpha, {0.0, 1.0})
        .FIELD_OF(MiniMap, roadWidth, {0.0, 40.0})
        .FIELD_OF(MiniMap, margin, {0.0, 0.4})
        .VALUE_OF(MiniMap, ringed);
    r.AddComponentType<Button>("Button")
        .FIELDS_OF(Button, interactable, onClick, onPress, onRelease)
        .VALUE_OF(Button, pressed)
        .METHODS_OF(Button, Click, Press, Release);
    // Writing the isOn field directly calls no handlers; SetIsOn is the way in that notifies.
    r.AddComponentType<Toggle>("Toggle")
        .FIELDS_OF(Toggle, isOn, interactable, onValueChanged)
        .METHODS_OF(Toggle, SetIsOn, Click);
    // Slider's Init puts value through Limit, so one set outside the bounds is corrected then.
    r.AddComponentType<Slider>("Slider")
        .FIELDS_OF(Slider, minValue, maxValue, wholeNumbers, value, interactable, onValueChanged)
        .METHODS_OF(Slider, SetValue, Step);
    r.AddComponentType<Dropdown>("Dropdown")
        .FIELDS_OF(Dropdown, options, value, interactable, fontSize, itemHeight, onValueChanged)
        .VALUES_OF(Dropdown, expanded, caption)
        .METHODS_OF(Dropdown, SetValue, Show, Hide, Click);
    // shown is a getter over private state, so it can only be a value.
    r.AddComponentType<FadeAway>("FadeAway")
        .FIELDS_OF(FadeAway, holdSeconds, fadeSeconds)
        .VALUE_OF(FadeAway, shown);
    // Has no fields: its presence on an object is the whole setting, which StartOf looks for.
    r.AddComponentType<FirstFocus>("FirstFocus");
    r.AddComponentType<BackButton>("BackButton");
    r.AddComponentType<Popup>("Popup").FIELD_OF(Popup, dim).METHODS_OF(Popup, Open, Close);
    // shownFor is zeroed in OnStartRunning, so it is a value and not a setting.
    r.AddComponentType<LoadingPanel>("LoadingPanel")
        .FIELD_OF(LoadingPanel, caption)
        .VALUE_OF(LoadingPanel, shownFor);
}

}  // namespace dustrun
