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
        .FIELD_OF(N, message)
        .FIELD_OF(N, seconds)
        .METHOD_OF(N, show)
        .METHOD_OF(N, close);
}

}  // namespace dustrun
