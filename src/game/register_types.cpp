#include "game/register_types.h"

namespace dustrun {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::Global();
    RegisterPlatformTypes(r);
}

}  // namespace dustrun
