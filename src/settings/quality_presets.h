#pragma once
// The four graphics presets of the settings screen and the menu: seven keys saved together.
#include "platform/save/save_store.h"

namespace dustrun {

struct QualityPreset {
    bool hidebuilding;
    bool fog;
    bool reflection;
    bool terref;
    float treedis;  // terrain tree distance, m
    float dpi;      // render-resolution scale, 0 native
    float obden;    // terrain detail density
};

inline constexpr QualityPreset kLowPreset{false, false, false, false, 30.0f, 0.5f, 0.01f};
inline constexpr QualityPreset kMidPreset{false, false, false, true, 80.0f, 0.8f, 0.05f};
inline constexpr QualityPreset kHighPreset{false, true, false, true, 130.0f, 0.0f, 0.08f};
inline constexpr QualityPreset kVeryHighPreset{true, true, true, true, 170.0f, 0.0f, 0.1f};

// Saves the seven keys in the order "hidebuilding", "fog", "reflection", "terref", "treedis",
// "dpi", "obden", all of them or none. False when none was saved.
bool SavePreset(SaveStore& store, const QualityPreset& preset);

}  // namespace dustrun
