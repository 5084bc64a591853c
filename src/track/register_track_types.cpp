#include "track/register_track_types.h"

#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"
#include "race/race_report.h"
#include "track/lapscript.h"
#include "track/racecopmpletescript.h"
#include "track/rally_clock.h"
#include "track/rallyscript.h"

namespace dustrun {

// Checkpoints and their finish line share a type: what only the finish line uses (its list, its
// label, the race it reports to) is required on the finish line alone.
void RegisterTrackTypes(TypeRegistry& r) {
    using R = racecopmpletescript;
    r.AddComponentType<R>("racecopmpletescript")
        .FIELDS_OF(R, playerdone, aidone, isfinishline)
        .FIELD_OF(R, checks)  // empty: any crossing finishes
        .VALUE_OF(R, checkss)
        .FIELD_OF(R, Disptext)
        .Required("the label that names the winner", &R::isfinishline)
        .VALUES_OF(R, endgame, waittime, victory)
        .FIELD_OF(R, manager)
        .Required("the level the result is reported to", &R::isfinishline)
        .VALUE_OF(R, racecomplete);

    using P = lapscript;
    r.AddComponentType<P>("lapscript")
        .FIELDS_OF(P, laps, playerlaps)
        .FIELD_OF(P, manager)
        .Required("the level the result is reported to", &P::isfinish)
        .FIELDS_OF(P, lapraceposition, isfinish, playerdone)
        .FIELD_OF(P, checkpoints)  // empty: every crossing is a lap
        .FIELD_OF(P, displaytext)
        .Required("the lap counter label", &P::isfinish);

    using Y = rallyscript;
    r.AddComponentType<Y>("rallyscript")
        .FIELDS_OF(Y, playerdone, isfinishline)
        .FIELD_OF(Y, checks)  // empty: any crossing finishes
        .VALUE_OF(Y, checkss)
        .FIELD_OF(Y, Disptext)
        .Required("the label that shows the time left", &Y::isfinishline)
        .VALUES_OF(Y, endgame, waittime)
        .FIELD_OF(Y, completetimeinseconds)
        .VALUES_OF(Y, timer, timebonus, starttimer)
        .FIELD_OF(Y, manager)
        .Required("the level the result is reported to", &Y::isfinishline)
        .VALUES_OF(Y, victory, starttime)
        .FIELD_OF(Y, timeicon)
        .METHOD_OF(Y, timerstart);

    r.AddComponentType<RallyClock>("RallyClock")
        .FIELD_OF(RallyClock, finish)
        .Required("the rally finish whose clock it shows")
        .FIELD_OF(RallyClock, label)
        .Required("the label it writes the minutes and seconds to");
}

}  // namespace dustrun
