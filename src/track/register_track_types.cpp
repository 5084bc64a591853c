#include "track/register_track_types.h"

#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"
#include "race/race_report.h"
#include "track/lapscript.h"
#include "track/racecopmpletescript.h"
#include "track/rallyscript.h"

namespace dustrun {

// Checkpoints and their finish line share a type, so what only the finish line uses (its list,
// its label, the race it reports to) may be empty on a checkpoint.
void RegisterTrackTypes(TypeRegistry& r) {
    using R = racecopmpletescript;
    r.AddComponentType<R>("racecopmpletescript")
        .FIELDS_OF(R, playerdone, aidone, isfinishline, checks)
        .VALUE_OF(R, checkss)
        .FIELD_OF(R, Disptext)
        .VALUES_OF(R, endgame, waittime, victory)
        .FIELD_OF(R, manager)
        .VALUE_OF(R, racecomplete);

    using P = lapscript;
    r.AddComponentType<P>("lapscript")
        .FIELDS_OF(P, laps, playerlaps, manager, lapraceposition, isfinish, playerdone, checkpoints,
                   displaytext);

    using Y = rallyscript;
    r.AddComponentType<Y>("rallyscript")
        .FIELDS_OF(Y, playerdone, isfinishline, checks)
        .VALUE_OF(Y, checkss)
        .FIELD_OF(Y, Disptext)
        .VALUES_OF(Y, endgame, waittime)
        .FIELD_OF(Y, completetimeinseconds)
        .VALUES_OF(Y, timer, timebonus, starttimer)
        .FIELD_OF(Y, manager)
        .VALUES_OF(Y, victory, starttime)
        .FIELD_OF(Y, timeicon)
        .METHOD_OF(Y, timerstart);
}

}  // namespace dustrun
