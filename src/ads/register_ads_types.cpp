/*
 * Describes ADSCRIPT to the type registry under a string name; rewardtext alone is marked
 * required, since showad and the failed-show callback write to it unconditionally.
 */
#include "ads/register_ads_types.h"

#include "ads/adscript.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"

namespace dustrun {

void RegisterAdsTypes(TypeRegistry& r) {
    using A = ADSCRIPT;
    r.AddComponentType<A>("ADSCRIPT")
        .FIELDS_OF(A, interdelay, nextinter)
        .FIELD_OF(A, rewardtext)
        .Required("the label that says a video could not be shown")
        .VALUE_OF(A, showads)
        .METHOD_OF(A, showad);
}

}  // namespace dustrun
