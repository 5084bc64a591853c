/*
 * Fills the labels beside the settings controls from the save store, which Update reads afresh on
 * each call. ActivePreset compares the stored graphics values with the presets, and its one index
 * decides both the lit button and the preset label.
 */
#include "settings/settings_readout.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"
#include "settings/quality_presets.h"

namespace dustrun {
namespace {

constexpr const char* kPresetNames[] = {"Low", "Mid", "High", "Very high"};
// Same order as kPresetNames and presetbuttons, since one index serves all three.
constexpr const QualityPreset* kPresets[] = {&kLowPreset, &kMidPreset, &kHighPreset,
                                             &kVeryHighPreset};

// The tolerance is 0.0001 while b is at most 1 in size and grows with b above that: 0.013 for a
// tree distance of 130.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b)); }

}  // namespace

int SettingsReadout::ActivePreset(const SaveStore& save) {
    for (int i = 0; i < 4; ++i) {
        const QualityPreset& p = *kPresets[i];
        if (save.LoadBool(savekey::kHideBuilding) == p.hidebuilding &&
            save.LoadBool(savekey::kFog) == p.fog &&
            save.LoadBool(savekey::kReflection) == p.reflection &&
            save.LoadBool(savekey::kTerRef) == p.terref &&
            Near(save.LoadFloat(savekey::kTreeDis), p.treedis) &&
            Near(save.LoadFloat(savekey::kDpi), p.dpi) &&
            Near(save.LoadFloat(savekey::kObDen), p.obden))
            return i;
    }
    return -1;
}

// Zeros are cut only back to the decimal point, so 80 goes from "80.00" through "80." to "80" and
// keeps its own zero. A value such as -0.001 prints as "-0.00" and is reduced to "-0", which the
// last line turns into "0".
std::string SettingsReadout::Short(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

void SettingsReadout::Update() {
    const SaveStore& save = engine().save();
    if (sensitivityvalue) sensitivityvalue->text = Short(save.LoadFloat(savekey::kSteeringSens));
    if (detailvalue) detailvalue->text = Short(save.LoadFloat(savekey::kObDen));
    if (treevalue) treevalue->text = Short(save.LoadFloat(savekey::kTreeDis)) + " m";
    if (fpsvalue) fpsvalue->text = std::to_string(save.LoadInt(savekey::kFps)) + " fps";
    if (scalevalue) {
        const float dpi = save.LoadFloat(savekey::kDpi);
        scalevalue->text = dpi == 0.0f ? "native" : Short(dpi);
    }
    // Without a match this is -1, which equals no button index, so no button is lit.
    const int active = ActivePreset(save);
    for (std::size_t i = 0; i < presetbuttons.size(); ++i)
        if (presetbuttons[i])
            presetbuttons[i]->color = static_cast<int>(i) == active ? activeColor : presetColor;
    if (presetlabel)
        presetlabel->text =
            std::string("Preset: ") + (active >= 0 ? kPresetNames[active] : "Custom");
}

}  // namespace dustrun
