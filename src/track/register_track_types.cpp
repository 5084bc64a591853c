#include "track/register_track_types.h"

#include "level/levelmanagerscript.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"
#include "track/adscript.h"
#include "track/coinscript.h"
#include "track/driftmap.h"
#include "track/lapscript.h"
#include "track/racecopmpletescript.h"
#include "track/rallyscript.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/spawnscript.h"

namespace dustrun {

void RegisterTrackTypes(TypeRegistry& r) {
    using R = racecopmpletescript;
    r.AddComponentType<R>("racecopmpletescript")
        .FIELD_OF(R, playerdone)
        .FIELD_OF(R, aidone)
        .FIELD_OF(R, isfinishline)
        .FIELD_OF(R, checks)
        .VALUE_OF(R, checkss)
        .FIELD_OF(R, Disptext)
        .VALUE_OF(R, endgame)
        .VALUE_OF(R, waittime)
        .VALUE_OF(R, victory)
        .FIELD_OF(R, manager)
        .VALUE_OF(R, racecomplete);

    using P = lapscript;
    r.AddComponentType<P>("lapscript")
        .FIELD_OF(P, laps)
        .FIELD_OF(P, playerlaps)
        .FIELD_OF(P, manager)
        .FIELD_OF(P, lapraceposition)
        .FIELD_OF(P, isfinish)
        .FIELD_OF(P, playerdone)
        .FIELD_OF(P, checkpoints)
        .FIELD_OF(P, displaytext);

    using Y = rallyscript;
    r.AddComponentType<Y>("rallyscript")
        .FIELD_OF(Y, playerdone)
        .FIELD_OF(Y, isfinishline)
        .FIELD_OF(Y, checks)
        .VALUE_OF(Y, checkss)
        .FIELD_OF(Y, Disptext)
        .VALUE_OF(Y, endgame)
        .VALUE_OF(Y, waittime)
        .FIELD_OF(Y, completetimeinseconds)
        .VALUE_OF(Y, timer)
        .VALUE_OF(Y, timebonus)
        .VALUE_OF(Y, starttimer)
        .FIELD_OF(Y, manager)
        .VALUE_OF(Y, victory)
        .VALUE_OF(Y, starttime)
        .FIELD_OF(Y, timeicon)
        .METHOD_OF(Y, timerstart);

    using D = driftmap;
    r.AddComponentType<D>("driftmap")
        .FIELD_OF(D, leftbut)
        .FIELD_OF(D, rightbut)
        .FIELD_OF(D, steeringbut)
        .FIELD_OF(D, driftreward)
        .FIELD_OF(D, carspawner)
        .VALUE_OF(D, totaldriftreward)
        .VALUE_OF(D, roundoffreward)
        .VALUE_OF(D, tempreward)
        .VALUE_OF(D, moneytoreward)
        .METHOD_OF(D, doublereward);

    using A = ADSCRIPT;
    r.AddComponentType<A>("ADSCRIPT")
        .FIELD_OF(A, interdelay)
        .FIELD_OF(A, nextinter)
        .FIELD_OF(A, rewardtext)
        .VALUE_OF(A, showads)
        .METHOD_OF(A, showad);

    using C = coinscript;
    r.AddComponentType<C>("coinscript")
        .FIELD_OF(C, label)
        .FIELD_OF(C, value)
        .FIELD_OF(C, coin)
        .VALUE_OF(C, collected);
}

}  // namespace dustrun
