#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace dustrun {

void RegisterPlatformTypes(TypeRegistry& r) {
    // The base type: a reference typed "any component" resolves through it.
    r.AddComponentType<Component>("Component");
}

}  // namespace dustrun
