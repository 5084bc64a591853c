/*
 * Describes GhostRace and WatchReplay to the type registry: the fields a level sets, the run-time
 * values that can be read, and the methods that can be called by name.
 */
#include "ghost/register_ghost_types.h"

#include "ghost/ghostrace.h"
#include "ghost/watchreplay.h"
#include "level/levelmanagerscript.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace dustrun {

void RegisterGhostTypes(TypeRegistry& r) {
    using G = GhostRace;
    // Order matters in this chain: each Required() text belongs to the field just before it. The
    // values in VALUES_OF are results the component writes as it runs, kept apart from the
    // designer's fields.
    r.AddComponentType<G>("GhostRace")
        .FIELD_OF(G, level)
        .Required("the level controller whose mode and \"Go!\" the ghost follows")
        .FIELD_OF(G, gaplabel)
        .Required("the HUD label of the gap at each checkpoint")
        .FIELD_OF(G, verdictlabel)
        .Required("the HUD label that says at the finish whether the ghost was beaten")
        .FIELD_OF(G, endlabel)  // a level without an end panel has none
        .FIELDS_OF(G, racegates, lapgates, rallygates, labelseconds)
        .VALUES_OF(G, hasghost, skipped, progress, ghostposition, gap, gaps, gaptext, finished,
                   beaten, ghostcar);
    using W = WatchReplay;
    r.AddComponentType<W>("WatchReplay")
        .FIELDS_OF(W, level, button, message, anycar)  // each may be left out where not needed
        .VALUE_OF(W, requested)
        .METHODS_OF(W, watch, anycarghost);
}

}  // namespace dustrun
