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
        .FIELDS_OF(L, disablesprops, raceprops, rallyprops, lapprops, aispawnposition, raceended,
                   circuit, aicars)
        .VALUES_OF(L, spawnedai, aiscript, racemode)
        .FIELDS_OF(L, terain, reflectionProbe)
        .VALUE_OF(L, conmode)
        .FIELDS_OF(L, carmanager, aispawnpositionlaprace, circuitlap, countdownfinish, racestart,
                   starttimer, countdown, leftbut, rightbut, steeringbut, carcanvas, levelcanvas,
                   wincanvas, winmessage, winamount, rallytime, rewardtext, raceendobject,
                   lapcamera, resumebutton, ralyfinishline, rallycamera)
        .VALUE_OF(L, raceaicar)
        .FIELD_OF(L, racecam)
        .VALUES_OF(L, raceaimanager, lapaimannagers)
        .FIELDS_OF(L, position, startcanvas, startheading, startbody, raceicon, bgm1, freeroambgm,
                   loadingcanvas, accelerometerUpdateInterval, lowPassKernelWidthInSeconds,
                   shakeDetectionThreshold)
        .VALUES_OF(L, lowPassFilterFactor, lowPassValue, intro)
        .FIELDS_OF(L, interstitialtime, gameId, testMode, placementId, myPlacementId)
        .VALUES_OF(L, placementready, givereward, addone)
        .METHODS_OF(L, animate, disableanimate, pause, resume, exittomenue, showvideoad,
                    showinterstitial, RequestBanner, endracetext);

    r.AddComponentType<LevelDesktopKeys>("LevelDesktopKeys").FIELD_OF(LevelDesktopKeys, level);
    r.AddComponentType<MenuExit>("MenuExit")
        .FIELD_OF(MenuExit, loadingcanvas)
        .METHOD_OF(MenuExit, exit);
    r.AddComponentType<TouchFade>("TouchFade")
        .FIELDS_OF(TouchFade, idleSeconds, fadeSeconds, fadedShare)
        .VALUE_OF(TouchFade, visibility);

    r.AddComponentType<startcount>("startcount").FIELD_OF(startcount, manager);

    using V = varoanimate;
    r.AddComponentType<V>("varoanimate").FIELDS_OF(V, finalpoint, initposition, duration);
}

}  // namespace dustrun
