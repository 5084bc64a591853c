#include "profile/register_profile_types.h"

#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"
#include "profile/savenotice.h"

namespace dustrun {

void RegisterProfileTypes(TypeRegistry& r) {
    using N = savenotice;
    r.AddComponentType<N>("savenotice")
        .Field("window", &N::window)
        .Field("message", &N::message)
        .Field("seconds", &N::seconds)
        .Method("show", &N::show)
        .Method("close", &N::close);
}

}  // namespace dustrun
