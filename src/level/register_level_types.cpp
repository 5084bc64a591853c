/*
 * Describes the level components to the type registry: the references and settings they take, the
 * state they expose and the methods that can be called by name. Each component gets one chain of
 * calls, and a Required text belongs to the field named just before it, so the two must stay
 * together when lines are moved. References that the components use without a null test are marked
 * Required, while references a level may do without are left unmarked. No level logic runs here,
 * and the chains do not depend on one another.
 */
#include "level/register_level_types.h"

#include "ai/aimanager.h"
#include "ai/waypoint_circuit.h"
#include "ai/waypoint_progress_tracker.h"
#include "level/course_map.h"
#include "level/lap_position.h"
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
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "track/lapscript.h"
#include "track/rallyscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {

// The macros take the member itself, so renaming or removing a member of one of these types needs
// the same change here. The quoted type names are plain strings, which the compiler cannot check
// against the class.
void RegisterLevelTypes(TypeRegistry& r) {
    using L = levelmanagerscript;
    // Much of this chain backs plain dereferences elsewhere. disableanimate uses levelcanvas,
    // startcanvas and bgm1 without a test, and startrace does the same with carcanvas and the
    // camera of the current mode, so their Required marks must stay as long as that code does. By
    // contrast raceaicar, raceaimanager and lapaimannagers are registered as values: they may be
    // empty in a given mode, and Release and PositionStep test for that before using them.
    r.AddComponentType<L>("levelmanagerscript")
        .FIELD_OF(L, disablesprops)
        .Required("the free-roam props it shows or hides by mode")
        .FIELD_OF(L, raceprops)
        .Required("the single-lap race's objects, shown in that race only")
        .FIELD_OF(L, rallyprops)
        .Required("the rally's objects, shown in the rally only")
        .FIELD_OF(L, lapprops)
        .Required("the lap race's objects, shown in that race only")
        .FIELD_OF(L, aispawnposition)
        .Required("the grid slot of the single-lap opponent")
        .FIELD_OF(L, raceended)
        .FIELD_OF(L, circuit)
        .Required("the single-lap route its opponent follows")
        .FIELD_OF(L, aicars)
        .Required("the opponent cars it draws from")
        .VALUES_OF(L, spawnedai, aiscript, racemode)
        .FIELD_OF(L, terain)
        .Required("the terrain whose detail and tree distance it sets")
        .FIELD_OF(L, reflectionProbe)  // a level may have no reflection capture
        .VALUE_OF(L, conmode)
        .FIELD_OF(L, carmanager)
        .Required("the player-car spawner, whose car it holds and releases")
        .FIELD_OF(L, aispawnpositionlaprace)
        .Required("the lap race's grid slots, one opponent each")
        .FIELD_OF(L, circuitlap)
        .Required("the lap route its opponents follow")
        .FIELDS_OF(L, countdownfinish, racestart, starttimer)
        .FIELD_OF(L, countdown)
        .Required("the label of the countdown and \"Go!\"")
        .FIELD_OF(L, leftbut)
        .Required("the left steering button, hidden by control method")
        .FIELD_OF(L, rightbut)
        .Required("the right steering button, hidden by control method")
        .FIELD_OF(L, steeringbut)
        .Required("the on-screen wheel, hidden by control method")
        .FIELD_OF(L, carcanvas)
        .Required("the driving buttons' panel")
        .FIELD_OF(L, levelcanvas)
        .Required("the in-level panel")
        .FIELD_OF(L, wincanvas)
        .Required("the end and pause panel")
        .FIELD_OF(L, winmessage)
        .Required("the end panel's result line")
        .FIELD_OF(L, winamount)
        .Required("the end panel's prize line")
        .FIELD_OF(L, rallytime)
        .Required("the end panel's best-time or bonus line")
        .FIELD_OF(L, rewardtext)
        .Required("the end panel's line about the rewarded video")
        .FIELD_OF(L, raceendobject)
        .Required("the end panel's part shown only after a race")
        .FIELD_OF(L, doublebutton)  // a level may offer no video
        .FIELD_OF(L, lapcamera)
        .Required("the intro camera, also shown after a lap race")
        .FIELD_OF(L, resumebutton)
        .Required("the pause panel's resume button")
        .FIELD_OF(L, ralyfinishline)
        .Required("the rally finish, whose clock starts at \"Go!\"")
        .FIELD_OF(L, rallycamera)
        .Required("the rally's intro camera, off at \"Go!\"")
        .VALUE_OF(L, raceaicar)
        .FIELD_OF(L, racecam)
        .Required("the single-lap race's intro camera, off at \"Go!\"")
        .VALUES_OF(L, raceaimanager, lapaimannagers)
        .FIELD_OF(L, position)
        .Required("the single-lap race's position label")
        .FIELD_OF(L, startcanvas)
        .Required("the intro panel")
        .FIELD_OF(L, startheading)
        .Required("the intro panel's heading")
        .FIELD_OF(L, startbody)
        .Required("the intro panel's rules text")
        .FIELD_OF(L, raceicon)
        .Required("the race icon of the three race modes")
        .FIELD_OF(L, bgm1)
        .Required("the race music")
        .FIELD_OF(L, freeroambgm)
        .Required("the free-roam music")
        .FIELD_OF(L, loadingcanvas)
        .Required("the loading panel shown while it leaves for the menu")
        .FIELDS_OF(L, accelerometerUpdateInterval, lowPassKernelWidthInSeconds,
                   shakeDetectionThreshold)
        .VALUES_OF(L, lowPassFilterFactor, lowPassValue, intro)
        .FIELDS_OF(L, interstitialtime, gameId, testMode, placementId, myPlacementId)
        .VALUES_OF(L, placementready, givereward, addone)
        .METHODS_OF(L, animate, disableanimate, pause, resume, exittomenue, showvideoad,
                    showinterstitial, RequestBanner, endracetext);

    // Only the manager is marked Required here; roads, checks and mode are not. sampleSpacing is
    // registered with the bounds 0.5 and 100.
    r.AddComponentType<CourseMap>("CourseMap")
        .FIELD_OF(CourseMap, manager)
        .Required("the level controller whose cars it shows")
        .FIELDS_OF(CourseMap, roads, checks, mode)
        .FIELD_OF(CourseMap, sampleSpacing, {0.5, 100.0});
    // All four references are Required, the checkpoints among them. catchRadius is registered with
    // the bounds 1 and 50.
    r.AddComponentType<LapPosition>("LapPosition")
        .FIELD_OF(LapPosition, manager)
        .Required("the level controller whose cars it places")
        .FIELD_OF(LapPosition, finish)
        .Required("the finish line whose place it shows once the race is over")
        .FIELD_OF(LapPosition, checkpoints)
        .Required("the circuit's checkpoints the cars are counted through")
        .FIELD_OF(LapPosition, label)
        .Required("the label of the place")
        .FIELD_OF(LapPosition, catchRadius, {1.0, 50.0});
    // The level reference carries no Required mark, unlike the manager of the other components.
    r.AddComponentType<LevelDesktopKeys>("LevelDesktopKeys").FIELD_OF(LevelDesktopKeys, level);
    // exit is registered as a method because a button calls it. The panel is Required because exit
    // switches it on without a null test, before it asks for the menu scene.
    r.AddComponentType<MenuExit>("MenuExit")
        .FIELD_OF(MenuExit, loadingcanvas)
        .Required("the loading panel shown while the menu loads")
        .METHOD_OF(MenuExit, exit);
    // Nothing is Required, since the component finds its images and buttons under its own object
    // at Start. The three settings have usable defaults, and visibility is a value because the
    // class offers it through a getter only.
    r.AddComponentType<TouchFade>("TouchFade")
        .FIELDS_OF(TouchFade, idleSeconds, fadeSeconds, fadedShare)
        .VALUE_OF(TouchFade, visibility);

    // The overlap handler calls the manager without a null test, so this reference has to be set.
    r.AddComponentType<startcount>("startcount")
        .FIELD_OF(startcount, manager)
        .Required("the level controller whose intro it ends");

    using V = varoanimate;
    // Update reads the target's position every frame without a null test, hence Required. The
    // other two may keep their defaults: the world origin as the start and a rate of 1 per second.
    r.AddComponentType<V>("varoanimate")
        .FIELD_OF(V, finalpoint)
        .Required("the object it glides toward")
        .FIELDS_OF(V, initposition, duration);
}

}  // namespace dustrun
