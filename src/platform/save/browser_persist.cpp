#include "platform/save/browser_persist.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace dustrun {

void PersistProfileFolder() {
#ifdef __EMSCRIPTEN__
    // The page's script coalesces these: one write-back at a time, another after it if asked.
    EM_ASM({
        if (Module.dustrunPersist) Module.dustrunPersist();
    });
#endif
}

}  // namespace dustrun
