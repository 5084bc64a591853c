#include "ghost/ghost_source.h"

#include "ghost/ghostrace.h"

namespace dustrun {

std::optional<LoadedGhost> LoadModeGhost(Engine&, std::string_view, std::string& why) {
    why = "no best run yet";
    return std::nullopt;
}

}  // namespace dustrun
