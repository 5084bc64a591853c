#include "settings/quality_presets.h"

#include "profile/save_keys.h"

namespace dustrun {

void SavePreset(SaveStore& s, const QualityPreset& p) {
    s.SaveBool(savekey::kHideBuilding, p.hidebuilding);
    s.SaveBool(savekey::kFog, p.fog);
    s.SaveBool(savekey::kReflection, p.reflection);
    s.SaveBool(savekey::kTerRef, p.terref);
    s.SaveFloat(savekey::kTreeDis, p.treedis);
    s.SaveFloat(savekey::kDpi, p.dpi);
    s.SaveFloat(savekey::kObDen, p.obden);
}

}  // namespace dustrun
