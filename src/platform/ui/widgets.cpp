/*
 * Changes control values and tells their listeners. The setters bring the new value into range,
 * return if nothing changed, store it and only then call InvokeAll, so a handler reads the new
 * value and setting that same value again ends there instead of looping.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/loading_panel.h"
#include "platform/ui/popup.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace dustrun {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    InvokeAll(onValueChanged, isOn);
}

void Toggle::Click() {
    if (CanInteract()) SetIsOn(!isOn);
}

float Slider::Limit(float v) const {
    // std::clamp would let a NaN through, so it is replaced first.
    if (!std::isfinite(v)) v = minValue;
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Rounding can leave the range, hence the second clamp: with 0 to 2.5, 2.5 rounds to 3 and
    // comes back as 2.
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::SetValue(float v) {
    float next = Limit(v);
    if (next == value) return;
    value = next;
    InvokeAll(onValueChanged, value);
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, a value of 2.5 gives
    // 0.75.
    return maxValue == minValue ? 0.0f : (value - minValue) / (maxValue - minValue);
}

void Slider::SetNormalized(float t) {
    SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::Step(int direction) {
    float step = wholeNumbers ? 1.0f : (maxValue - minValue) / 20.0f;
    SetValue(value + static_cast<float>(direction) * step);
}

int Dropdown::Clamp(int index) const {
    // With no options the upper bound would be -1, below the lower one.
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    int next = Clamp(index);
    if (next == value) return;
    value = next;
    InvokeAll(onValueChanged, value);
}

void Dropdown::SetValueWithoutNotify(int index) { value = Clamp(index); }

void Dropdown::AddOptions(const std::vector<std::string>& names) {
    options.insert(options.end(), names.begin(), names.end());
}

void Dropdown::ClearOptions() {
    options.clear();
    // Set directly, so clearing the list calls no listener.
    value = 0;
}

const std::string& Dropdown::caption() const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::string kNone;
    return value >= 0 && value < static_cast<int>(options.size())
               ? options[static_cast<std::size_t>(value)]
               : kNone;
}

void Dropdown::Show() {
    if (CanInteract() && !options.empty()) expanded_ = true;
}

void Dropdown::Click() {
    if (expanded_)
        Hide();
    else
        Show();
}

void Popup::Open() { object().SetActive(true); }
void Popup::Close() { object().SetActive(false); }

// Unscaled time keeps counting while the game's time scale is zero.
void LoadingPanel::Update() { shownFor += scene().time().unscaledDeltaTime; }

}  // namespace dustrun
