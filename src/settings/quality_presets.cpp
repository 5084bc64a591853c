/*
 * Stores the fields of a quality preset under their save keys in one chained transaction and hands
 * the result of its commit back to the caller.
 */
#include "settings/quality_presets.h"

#include "platform/save/save_transaction.h"
#include "profile/save_keys.h"

namespace dustrun {

bool SavePreset(SaveStore& s, const QualityPreset& p) {
    return SaveTransaction(s)
        .SetBool(savekey::kHideBuilding, p.hidebuilding)
        .SetBool(savekey::kFog, p.fog)
        .SetBool(savekey::kReflection, p.reflection)
        .SetBool(savekey::kTerRef, p.terref)
        .SetFloat(savekey::kTreeDis, p.treedis)
        .SetFloat(savekey::kDpi, p.dpi)
        .SetFloat(savekey::kObDen, p.obden)
        .Commit();
}

}  // namespace dustrun
