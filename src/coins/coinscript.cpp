#include "coins/coinscript.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/save/save_store.h"
#include "platform/save/save_transaction.h"
#include "platform/services/level_platform.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"
#include "tags/tags.h"

namespace dustrun {

void coinscript::Start() {
    coin->SetAngularVelocity(Vec3(0.0f, kSpin, 0.0f));
    label->text = std::to_string(value);
    a_source = Find<AudioSource>();
}

void coinscript::OnOverlapBegin(Collider& other) {
    if (collected || !other.object().HasTag(tag::kPlayer)) return;
    SaveStore& save = engine().save();
    // Money and the level's bonus together; a coin that could not be saved stays to be taken
    // again, and the store's notice says why.
    if (!SaveTransaction(save)
             .SetFloat(savekey::kMoney, save.LoadFloat(savekey::kMoney) + static_cast<float>(value))
             .SetInt(savekey::kBonus, save.LoadInt(savekey::kBonus) + value)
             .Commit())
        return;
    if (a_source) a_source->Play();
    levelplatform::Vibrate(engine());
    collected = true;
    coin->object().SetActive(false);
}

}  // namespace dustrun
