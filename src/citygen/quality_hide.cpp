/*
 * Polls the quality level and touches the children only when it changes; the initial -1 forces the
 * first pass.
 */
#include "citygen/quality_hide.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace dustrun {

void QualityHide::Update() {
    const int level = engine().graphics().quality.GetQualityLevel();
    if (level == shownFor_) return;
    shownFor_ = level;
    for (Transform* child : transform().children()) child->object().SetActive(level != hideAtLevel);
}

}  // namespace dustrun
