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
        .Field("playerdone", &R::playerdone)
        .Field("aidone", &R::aidone)
        .Field("isfinishline", &R::isfinishline)
        .Field("checks", &R::checks)
        .Property("checkss", [](const R& x) { return x.checkss; })
        .Field("Disptext", &R::Disptext)
        .Property("endgame", [](const R& x) { return x.endgame; })
        .Property("waittime", [](const R& x) { return x.waittime; })
        .Property("victory", [](const R& x) { return x.victory; })
        .Field("manager", &R::manager)
        .Property("racecomplete", [](const R& x) { return x.racecomplete; });

    using P = lapscript;
    r.AddComponentType<P>("lapscript")
        .Field("laps", &P::laps)
        .Field("playerlaps", &P::playerlaps)
        .Field("manager", &P::manager)
        .Field("lapraceposition", &P::lapraceposition)
        .Field("isfinish", &P::isfinish)
        .Field("playerdone", &P::playerdone)
        .Field("checkpoints", &P::checkpoints)
        .Field("displaytext", &P::displaytext);

    using Y = rallyscript;
    r.AddComponentType<Y>("rallyscript")
        .Field("playerdone", &Y::playerdone)
        .Field("isfinishline", &Y::isfinishline)
        .Field("checks", &Y::checks)
        .Property("checkss", [](const Y& x) { return x.checkss; })
        .Field("Disptext", &Y::Disptext)
        .Property("endgame", [](const Y& x) { return x.endgame; })
        .Property("waittime", [](const Y& x) { return x.waittime; })
        .Field("completetimeinseconds", &Y::completetimeinseconds)
        .Property("timer", [](const Y& x) { return x.timer; })
        .Property("timebonus", [](const Y& x) { return x.timebonus; })
        .Property("starttimer", [](const Y& x) { return x.starttimer; })
        .Field("manager", &Y::manager)
        .Property("victory", [](const Y& x) { return x.victory; })
        .Property("starttime", [](const Y& x) { return x.starttime; })
        .Field("timeicon", &Y::timeicon)
        .Method("timerstart", &Y::timerstart);

    using D = driftmap;
    r.AddComponentType<D>("driftmap")
        .Field("leftbut", &D::leftbut)
        .Field("rightbut", &D::rightbut)
        .Field("steeringbut", &D::steeringbut)
        .Field("driftreward", &D::driftreward)
        .Field("carspawner", &D::carspawner)
        .Property("totaldriftreward", [](const D& x) { return x.totaldriftreward; })
        .Property("roundoffreward", [](const D& x) { return x.roundoffreward; })
        .Property("tempreward", [](const D& x) { return x.tempreward; })
        .Property("moneytoreward", [](const D& x) { return x.moneytoreward; })
        .Method("doublereward", &D::doublereward);

    using A = ADSCRIPT;
    r.AddComponentType<A>("ADSCRIPT")
        .Field("interdelay", &A::interdelay)
        .Field("nextinter", &A::nextinter)
        .Field("rewardtext", &A::rewardtext)
        .Property("showads", [](const A& x) { return x.showads; })
        .Method("showad", &A::showad);

    using C = coinscript;
    r.AddComponentType<C>("coinscript")
        .Field("label", &C::label)
        .Field("value", &C::value)
        .Field("coin", &C::coin)
        .Property("collected", [](const C& x) { return x.collected; });
}

}  // namespace dustrun
