/*
 * Registers the coin component under the name "coinscript", with its label and spinning body
 * marked as required; a_source is not listed here, as coinscript::Start looks it up itself.
 */
#include "coins/register_coin_types.h"

#include "coins/coinscript.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"

namespace dustrun {

void RegisterCoinTypes(TypeRegistry& r) {
    using C = coinscript;
    r.AddComponentType<C>("coinscript")
        .FIELD_OF(C, label)
        .Required("the label that shows the coin's value")
        .FIELD_OF(C, value)
        .FIELD_OF(C, coin)
        .Required("the spinning body, hidden once the coin is taken")
        .VALUE_OF(C, collected);
}

}  // namespace dustrun
