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
        .FIELD_OF(L, disablesprops)
        .FIELD_OF(L, raceprops)
        .FIELD_OF(L, rallyprops)
        .FIELD_OF(L, lapprops)
        .FIELD_OF(L, aispawnposition)
        .FIELD_OF(L, raceended)
        .FIELD_OF(L, circuit)
        .FIELD_OF(L, aicars)
        .VALUE_OF(L, spawnedai)
        .VALUE_OF(L, aiscript)
        .VALUE_OF(L, racemode)
        .FIELD_OF(L, terain)
        .FIELD_OF(L, reflectionProbe)
        .VALUE_OF(L, conmode)
        .FIELD_OF(L, carmanager)
        .FIELD_OF(L, aispawnpositionlaprace)
        .FIELD_OF(L, circuitlap)
        .FIELD_OF(L, countdownfinish)
        .FIELD_OF(L, racestart)
        .FIELD_OF(L, starttimer)
        .FIELD_OF(L, countdown)
        .FIELD_OF(L, leftbut)
        .FIELD_OF(L, rightbut)
        .FIELD_OF(L, steeringbut)
        .FIELD_OF(L, carcanvas)
        .FIELD_OF(L, levelcanvas)
        .FIELD_OF(L, wincanvas)
        .FIELD_OF(L, winmessage)
        .FIELD_OF(L, winamount)
        .FIELD_OF(L, rallytime)
        .FIELD_OF(L, rewardtext)
        .FIELD_OF(L, raceendobject)
        .FIELD_OF(L, lapcamera)
        .FIELD_OF(L, resumebutton)
        .FIELD_OF(L, ralyfinishline)
        .FIELD_OF(L, rallycamera)
        .VALUE_OF(L, raceaicar)
        .FIELD_OF(L, racecam)
        .VALUE_OF(L, raceaimanager)
        .VALUE_OF(L, lapaimannagers)
        .FIELD_OF(L, position)
        .FIELD_OF(L, startcanvas)
        .FIELD_OF(L, startheading)
        .FIELD_OF(L, startbody)
        .FIELD_OF(L, raceicon)
        .FIELD_OF(L, bgm1)
        .FIELD_OF(L, freeroambgm)
        .FIELD_OF(L, loadingcanvas)
        .FIELD_OF(L, accelerometerUpdateInterval)
        .FIELD_OF(L, lowPassKernelWidthInSeconds)
        .FIELD_OF(L, shakeDetectionThreshold)
        .VALUE_OF(L, lowPassFilterFactor)
        .VALUE_OF(L, lowPassValue)
        .VALUE_OF(L, intro)
        .FIELD_OF(L, interstitialtime)
        .FIELD_OF(L, gameId)
        .FIELD_OF(L, testMode)
        .FIELD_OF(L, placementId)
        .FIELD_OF(L, myPlacementId)
        .VALUE_OF(L, placementready)
        .VALUE_OF(L, givereward)
        .VALUE_OF(L, addone)
        .METHOD_OF(L, animate)
        .METHOD_OF(L, disableanimate)
        .METHOD_OF(L, pause)
        .METHOD_OF(L, resume)
        .METHOD_OF(L, exittomenue)
        .METHOD_OF(L, showvideoad)
        .METHOD_OF(L, showinterstitial)
        .METHOD_OF(L, RequestBanner)
        .METHOD_OF(L, endracetext);

    r.AddComponentType<LevelDesktopKeys>("LevelDesktopKeys").FIELD_OF(LevelDesktopKeys, level);
    r.AddComponentType<MenuExit>("MenuExit")
        .FIELD_OF(MenuExit, loadingcanvas)
        .METHOD_OF(MenuExit, exit);
    r.AddComponentType<TouchFade>("TouchFade")
        .FIELD_OF(TouchFade, idleSeconds)
        .FIELD_OF(TouchFade, fadeSeconds)
        .FIELD_OF(TouchFade, fadedShare)
        .VALUE_OF(TouchFade, visibility);

    r.AddComponentType<startcount>("startcount").FIELD_OF(startcount, manager);

    using V = varoanimate;
    r.AddComponentType<V>("varoanimate")
        .FIELD_OF(V, finalpoint)
        .FIELD_OF(V, initposition)
        .FIELD_OF(V, duration);
}

}  // namespace dustrun
