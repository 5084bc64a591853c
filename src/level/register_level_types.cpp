#include "level/register_level_types.h"

#include "ai/aimanager.h"
#include "ai/waypoint_circuit.h"
#include "ai/waypoint_progress_tracker.h"
#include "level/level_desktop_keys.h"
#include "level/levelmanagerscript.h"
#include "level/menu_exit.h"
#include "level/startcount.h"
#include "level/touch_fade.h"
#include "level/varoanimate.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/render/terrain.h"
#include "platform/ui/text.h"
#include "track/rallyscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {

void RegisterLevelTypes(TypeRegistry& r) {
    using L = levelmanagerscript;
    r.AddComponentType<L>("levelmanagerscript")
        .Field("disablesprops", &L::disablesprops)
        .Field("raceprops", &L::raceprops)
        .Field("rallyprops", &L::rallyprops)
        .Field("lapprops", &L::lapprops)
        .Field("aispawnposition", &L::aispawnposition)
        .Field("raceended", &L::raceended)
        .Field("circuit", &L::circuit)
        .Field("aicars", &L::aicars)
        .Property("spawnedai", [](const L& x) { return x.spawnedai; })
        .Property("aiscript", [](const L& x) { return x.aiscript; })
        .Property("racemode", [](const L& x) { return x.racemode; })
        .Field("terain", &L::terain)
        .Field("reflectionProbe", &L::reflectionProbe)
        .Property("conmode", [](const L& x) { return x.conmode; })
        .Field("carmanager", &L::carmanager)
        .Field("aispawnpositionlaprace", &L::aispawnpositionlaprace)
        .Field("circuitlap", &L::circuitlap)
        .Field("countdownfinish", &L::countdownfinish)
        .Field("racestart", &L::racestart)
        .Field("starttimer", &L::starttimer)
        .Field("countdown", &L::countdown)
        .Field("leftbut", &L::leftbut)
        .Field("rightbut", &L::rightbut)
        .Field("steeringbut", &L::steeringbut)
        .Field("carcanvas", &L::carcanvas)
        .Field("levelcanvas", &L::levelcanvas)
        .Field("wincanvas", &L::wincanvas)
        .Field("winmessage", &L::winmessage)
        .Field("winamount", &L::winamount)
        .Field("rallytime", &L::rallytime)
        .Field("rewardtext", &L::rewardtext)
        .Field("raceendobject", &L::raceendobject)
        .Field("lapcamera", &L::lapcamera)
        .Field("resumebutton", &L::resumebutton)
        .Field("ralyfinishline", &L::ralyfinishline)
        .Field("rallycamera", &L::rallycamera)
        .Property("raceaicar", [](const L& x) { return x.raceaicar; })
        .Field("racecam", &L::racecam)
        .Property("raceaimanager", [](const L& x) { return x.raceaimanager; })
        .Property("lapaimannagers", [](const L& x) { return x.lapaimannagers; })
        .Field("position", &L::position)
        .Field("startcanvas", &L::startcanvas)
        .Field("startheading", &L::startheading)
        .Field("startbody", &L::startbody)
        .Field("raceicon", &L::raceicon)
        .Field("bgm1", &L::bgm1)
        .Field("freeroambgm", &L::freeroambgm)
        .Field("loadingcanvas", &L::loadingcanvas)
        .Field("accelerometerUpdateInterval", &L::accelerometerUpdateInterval)
        .Field("lowPassKernelWidthInSeconds", &L::lowPassKernelWidthInSeconds)
        .Field("shakeDetectionThreshold", &L::shakeDetectionThreshold)
        .Property("lowPassFilterFactor", [](const L& x) { return x.lowPassFilterFactor; })
        .Property("lowPassValue", [](const L& x) { return x.lowPassValue; })
        .Property("intro", [](const L& x) { return x.intro; })
        .Field("interstitialtime", &L::interstitialtime)
        .Field("gameId", &L::gameId)
        .Field("testMode", &L::testMode)
        .Field("placementId", &L::placementId)
        .Field("myPlacementId", &L::myPlacementId)
        .Property("placementready", [](const L& x) { return x.placementready; })
        .Property("givereward", [](const L& x) { return x.givereward; })
        .Property("addone", [](const L& x) { return x.addone; })
        .Method("animate", &L::animate)
        .Method("disableanimate", &L::disableanimate)
        .Method("pause", &L::pause)
        .Method("resume", &L::resume)
        .Method("exittomenue", &L::exittomenue)
        .Method("showvideoad", &L::showvideoad)
        .Method("showinterstitial", &L::showinterstitial)
        .Method("RequestBanner", &L::RequestBanner)
        .Method("endracetext", &L::endracetext);

    r.AddComponentType<LevelDesktopKeys>("LevelDesktopKeys")
        .Field("level", &LevelDesktopKeys::level);
    r.AddComponentType<MenuExit>("MenuExit")
        .Field("loadingcanvas", &MenuExit::loadingcanvas)
        .Method("exit", &MenuExit::exit);
    r.AddComponentType<TouchFade>("TouchFade")
        .Field("idleSeconds", &TouchFade::idleSeconds)
        .Field("fadeSeconds", &TouchFade::fadeSeconds)
        .Field("fadedShare", &TouchFade::fadedShare)
        .Property("visibility", &TouchFade::visibility);

    r.AddComponentType<startcount>("startcount").Field("manager", &startcount::manager);

    using V = varoanimate;
    r.AddComponentType<V>("varoanimate")
        .Field("finalpoint", &V::finalpoint)
        .Field("initposition", &V::initposition)
        .Field("duration", &V::duration);
}

}  // namespace dustrun
