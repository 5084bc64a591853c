#include "profile/register_profile_types.h"

#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"
#include "profile/savenotice.h"

namespace dustrun {

void RegisterProfileTypes(TypeRegistry& r) {
    using N = savenotice;
    r.AddComponentType<N>("savenotice")
        .FIELDS_OF(N, window, message, seconds)
        .METHODS_OF(N, show, close);
}

}  // namespace dustrun
