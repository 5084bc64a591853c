/*
 * Ties the settings controls to the save store in both directions. conupdate loads stored values
 * into the controls, the small handlers each store one control's value, and the preset methods
 * save a group of keys and then call conupdate so that the controls follow. The panel keeps no
 * copy of a setting of its own.
 */
#include "settings/settingscript.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "profile/save_keys.h"
#include "settings/quality_presets.h"

namespace dustrun {
namespace {

// Setting a control fires its change handler, which writes the same value back (or the value
// limited to the control's range).
void Set(Toggle* t, bool v) { t->SetIsOn(v); }
void Set(Slider* s, float v) { s->SetValue(v); }

}  // namespace

// An index with no entry in conicons leaves the current icon in place.
void settingscript::ShowIcon(int index) {
    if (index >= 0 && index < static_cast<int>(conicons.size()))
        conimage->sprite = conicons[static_cast<std::size_t>(index)];
}

void settingscript::conupdate() {
    SaveStore& s = engine().save();
    Set(steeringassistswitch, s.LoadBool(savekey::kSteeringAssist));
    Set(showbuildingswitch, s.LoadBool(savekey::kHideBuilding));
    Set(showpropsswitch, s.LoadBool(savekey::kHideProps));
    Set(steeringsens, s.LoadFloat(savekey::kSteeringSens));
    Set(terdetail, s.LoadFloat(savekey::kObDen));
    Set(treedist, s.LoadFloat(savekey::kTreeDis));
    Set(reflectionsw, s.LoadBool(savekey::kReflection));
    Set(reflectionterrain, s.LoadBool(savekey::kTerRef));
    Set(fogswitch, s.LoadBool(savekey::kFog));
    Set(ghostswitch, s.LoadBool(savekey::kHideGhosts));
    Set(dpiset, s.LoadFloat(savekey::kDpi));
    Set(bgm, s.LoadBool(savekey::kBgm));
    // The slider counts in steps of 30 fps: a saved 60 sets it to 2. The division is between
    // integers, so 75 also gives 2.
    Set(fpsset, static_cast<float>(s.LoadInt(savekey::kFps) / 30));
    std::string mode = s.LoadString(savekey::kConMode);
    // Inverse of the mapping in inputmeth. An empty or unknown method gives -1, and the drop-down
    // and icon then stay as they are.
    int index = mode == "Steering" ? 0 : mode == "Touch" ? 1 : mode == "Tilt" ? 2 : -1;
    if (index >= 0) {
        input->SetValue(index);
        ShowIcon(index);
    }
}

void settingscript::bgmfun(bool tick) { engine().save().SaveBool(savekey::kBgm, tick); }
// The tick is stored as it is under the hide key: on saves true there, with no inversion.
void settingscript::showbuilding(bool tick) {
    engine().save().SaveBool(savekey::kHideBuilding, tick);
}
void settingscript::showprops(bool tick) { engine().save().SaveBool(savekey::kHideProps, tick); }
void settingscript::steeringassist(bool tick) {
    engine().save().SaveBool(savekey::kSteeringAssist, tick);
}
void settingscript::reflectionfun(bool tick) {
    engine().save().SaveBool(savekey::kReflection, tick);
}
void settingscript::terreflectionfun(bool tick) {
    engine().save().SaveBool(savekey::kTerRef, tick);
}
void settingscript::fognfun(bool tick) { engine().save().SaveBool(savekey::kFog, tick); }
void settingscript::ghostfun(bool tick) { engine().save().SaveBool(savekey::kHideGhosts, tick); }
void settingscript::steeringsensi(float val) {
    engine().save().SaveFloat(savekey::kSteeringSens, val);
}
void settingscript::sobdetail(float val) { engine().save().SaveFloat(savekey::kObDen, val); }
void settingscript::treedisval(float val) { engine().save().SaveFloat(savekey::kTreeDis, val); }
// Counterpart of the division in conupdate: 2 is saved as 60, and 0.75 gives 22.5, which is saved
// as 22.
void settingscript::setfps(float val) {
    // Nearest whole number, halves to even.
    engine().save().SaveInt(savekey::kFps,
                            static_cast<int>(std::nearbyint(static_cast<double>(val) * 30.0)));
}
void settingscript::setdpi(float val) { engine().save().SaveFloat(savekey::kDpi, val); }

// An index other than 0, 1 or 2 stores nothing, so the saved method stays. The numbers must agree
// with conupdate and with the order of conicons.
void settingscript::inputmeth(int val) {
    SaveStore& s = engine().save();
    if (val == 2)
        s.SaveString(savekey::kConMode, "Tilt");
    else if (val == 1)
        s.SaveString(savekey::kConMode, "Touch");
    else if (val == 0)
        s.SaveString(savekey::kConMode, "Steering");
    ShowIcon(val);
}

// Saving comes first because conupdate reads the store again. If the save fails, the same refresh
// shows the values still stored.
void settingscript::LowSettings() {
    SavePreset(engine().save(), kLowPreset);
    conupdate();
}
void settingscript::MidSettings() {
    SavePreset(engine().save(), kMidPreset);
    conupdate();
}
void settingscript::Highsetting() {
    SavePreset(engine().save(), kHighPreset);
    conupdate();
}
void settingscript::Veryhigh() {
    SavePreset(engine().save(), kVeryHighPreset);
    conupdate();
}

}  // namespace dustrun
