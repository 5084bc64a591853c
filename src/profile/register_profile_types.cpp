/*
 * Makes the save notice known to the type registry by name. Each Required text belongs to the
 * field just before it, so it covers window and message but not seconds.
 */
#include "profile/register_profile_types.h"

#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"
#include "profile/savenotice.h"

namespace dustrun {

void RegisterProfileTypes(TypeRegistry& r) {
    using N = savenotice;
    r.AddComponentType<N>("savenotice")
        .FIELD_OF(N, window)
        .Required("the notice's window, switched on to show it")
        .FIELD_OF(N, message)
        .Required("the label that says what went wrong")
        .FIELD_OF(N, seconds)
        .METHODS_OF(N, show, close);
}

}  // namespace dustrun
