/*
 * Describes the menu's and settings' component types to the registry: for each type its name as
 * text, then its fields and callable methods in one chained expression. A Required phrase belongs
 * to the field registered just before it and says in plain words what that field is for. Nothing
 * is created or run here; the function only fills the registry it is given, and each type's chain
 * stands on its own.
 */
#include "menu/register_menu_types.h"

#include "menu/garage_stats.h"
#include "menu/levelopen.h"
#include "menu/mainmenuescript.h"
#include "menu/menu_back.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"
#include "profile/savenotice.h"
#include "settings/control_bindings_panel.h"
#include "settings/display_options_panel.h"
#include "settings/settings_readout.h"
#include "settings/settingscript.h"

namespace dustrun {

// The macros take the members' own identifiers, so spellings such as vizulizars, oppontntlevel and
// enbaleopen have to match the class declarations exactly. A member that is renamed, added or
// removed there needs the same change here.
void RegisterMenuTypes(TypeRegistry& r) {
    using M = mainmenuescript;
    // Required takes no field name, so its place in the chain matters: a new field has to go after
    // the previous field's phrase, not between the two. gamecode is the one FIELD_OF entry of this
    // type without a phrase. Plain values such as videoreward and the four upgrade costs go
    // through VALUES_OF instead. LowSettings, MidSettings, Highsetting, Veryhigh and inputmeth are
    // also registered for settingscript, and each registration refers to its own class's method.
    r.AddComponentType<M>("mainmenuescript")
        .FIELD_OF(M, gamecode)
        .FIELD_OF(M, cars)
        .Required("the car catalogue it shows and sells")
        .FIELD_OF(M, spawnpoint)
        .Required("where the shown car stands")
        .FIELD_OF(M, platform)
        .Required("the turning platform the shown car rides")
        .FIELD_OF(M, garageobjects)
        .Required("the garage view")
        .FIELD_OF(M, raceselectobjects)
        .Required("the race-selection view")
        .FIELD_OF(M, raceset)
        .Required("the race set-up panel")
        .FIELD_OF(M, firsttimecanvas)
        .Required("the first-run choice of control method")
        .FIELD_OF(M, dailyreward)
        .Required("the daily reward's panel")
        .FIELD_OF(M, dailyrewardtext)
        .Required("the daily reward's text")
        .FIELD_OF(M, vizulizars)
        .Required("the spectrum bars the music moves")
        .FIELD_OF(M, notice)
        .Required("the notice that says what could not be saved")
        .FIELD_OF(M, storenotice)
        .Required("the notice that says the store page could not be opened")
        .FIELD_OF(M, storenoticetext)
        .Required("the store notice's text")
        .FIELD_OF(M, moneydisp)
        .Required("the garage's money label")
        .FIELD_OF(M, carlevel)
        .Required("the garage's car level label")
        .FIELD_OF(M, messagetext)
        .Required("the garage's message line")
        .FIELD_OF(M, buyprice)
        .Required("the buy offer's price label")
        .FIELD_OF(M, carbuyobjects)
        .Required("the buy offer shown for a car not owned")
        .FIELD_OF(M, carselected)
        .Required("the upgrade rows shown for an owned car")
        .FIELD_OF(M, lowmoneynotif)
        .Required("the not-enough-money notice")
        .FIELD_OF(M, torquedisp)
        .Required("the engine upgrade's level label")
        .FIELD_OF(M, speeddisp)
        .Required("the gear upgrade's level label")
        .FIELD_OF(M, brakesdisp)
        .Required("the brakes upgrade's level label")
        .FIELD_OF(M, tractiondisp)
        .Required("the tyre upgrade's level label")
        .FIELD_OF(M, engineprice)
        .Required("the engine upgrade's price label")
        .FIELD_OF(M, gearprice)
        .Required("the gear upgrade's price label")
        .FIELD_OF(M, brakesprice)
        .Required("the brakes upgrade's price label")
        .FIELD_OF(M, tireprice)
        .Required("the tyre upgrade's price label")
        .FIELD_OF(M, racestart)
        .Required("the race set-up's start button")
        .FIELD_OF(M, rallyobjects)
        .Required("the rally set-up's objects")
        .FIELD_OF(M, rallydisplay)
        .Required("the rally set-up's best-time label")
        .FIELD_OF(M, raceheading)
        .Required("the race set-up's heading")
        .FIELD_OF(M, playerlevel)
        .Required("the race set-up's car level label")
        .FIELD_OF(M, oppontntlevel)
        .Required("the race set-up's opponent level label")
        .FIELD_OF(M, winamount)
        .Required("the race set-up's prize label")
        .FIELD_OF(M, unicam)
        .Required("the race set-up's camera")
        .FIELD_OF(M, adnotification)
        .Required("the rewarded video's message panel")
        .FIELD_OF(M, adbuttontest)
        .Required("the rewarded video's button text")
        .FIELD_OF(M, adinfotext)
        .Required("the rewarded video's message text")
        .VALUES_OF(M, bgm, sample, spawnedcar, videoreward, enginecost, speedcost, brakecost,
                   tirecost, placementready, givereward, gameId)
        .METHODS_OF(M, newprofile, raceselect, opengarage, givedailyreward, inputmeth,
                    openstorepage, LowSettings, MidSettings, Highsetting, Veryhigh, dispdate,
                    nextcar, prev, buycar, lowmoney, carupdate, raceseter, openrace, drift,
                    showvideoad, showad);

    // Both methods are registered although Update handles Escape by itself: quit is what the
    // question's "Yes" calls, and back offers the same single step as the key. The question is
    // marked required because back has nothing else to show at the top view.
    r.AddComponentType<MenuBack>("MenuBack")
        .FIELD_OF(MenuBack, quitquestion)
        .Required("the question Escape asks at the menu's top view")
        .METHODS_OF(MenuBack, back, quit);

    // Only the link to the menu controller carries a Required phrase, since the car and prices
    // come from it. The labels, bars and colours are listed together through FIELDS_OF, which
    // leaves no place for a phrase for each.
    r.AddComponentType<GarageStats>("GarageStats")
        .FIELD_OF(GarageStats, menu)
        .Required("the menu controller whose shown car and prices it reads")
        .FIELDS_OF(GarageStats, carname, bars, barWidth, topspeedvalue, rowbuttons, shortfalls,
                   affordableColor, unaffordableColor);

    // The loading panel has a phrase and enbaleopen has none. The two methods are separate
    // entries, so choosing the race mode and opening the level can be called independently.
    r.AddComponentType<levelopen>("levelopen")
        .FIELD_OF(levelopen, enbaleopen)
        .FIELD_OF(levelopen, loadingcanvas)
        .Required("the loading panel shown while a level loads")
        .METHODS_OF(levelopen, setracemode, openlevel);
    // Registered by name alone: no field, value or method of this type is listed.
    r.AddComponentType<levelselectscript>("levelselectscript");

    // None of these fields is marked required, unlike the controls of settingscript below, which
    // carry a phrase each. They are the value labels, the preset buttons with their label, and the
    // two colours.
    r.AddComponentType<SettingsReadout>("SettingsReadout")
        .FIELDS_OF(SettingsReadout, sensitivityvalue, detailvalue, treevalue, fpsvalue, scalevalue,
                   presetbuttons, presetlabel, presetColor, activeColor);

    using S = settingscript;
    // The switches, sliders and drop-down come first, each with a phrase saying that it shows the
    // saved value, so a control is tied to its setting in both directions: the field displays it
    // and a method such as bgmfun or setfps takes the change. A new setting therefore needs a
    // field and a method here. conicons has no phrase; conimage, which shows the chosen icon,
    // does.
    r.AddComponentType<S>("settingscript")
        .FIELD_OF(S, bgm)
        .Required("the music switch, which shows the saved value")
        .FIELD_OF(S, showbuildingswitch)
        .Required("the buildings switch, which shows the saved value")
        .FIELD_OF(S, showpropsswitch)
        .Required("the props switch, which shows the saved value")
        .FIELD_OF(S, steeringassistswitch)
        .Required("the steering assist switch, which shows the saved value")
        .FIELD_OF(S, reflectionsw)
        .Required("the car reflection switch, which shows the saved value")
        .FIELD_OF(S, reflectionterrain)
        .Required("the terrain reflection switch, which shows the saved value")
        .FIELD_OF(S, fogswitch)
        .Required("the fog switch, which shows the saved value")
        .FIELD_OF(S, ghostswitch)
        .Required("the ghost switch, which shows the saved value")
        .FIELD_OF(S, steeringsens)
        .Required("the steering sensitivity slider, which shows the saved value")
        .FIELD_OF(S, terdetail)
        .Required("the detail density slider, which shows the saved value")
        .FIELD_OF(S, treedist)
        .Required("the tree distance slider, which shows the saved value")
        .FIELD_OF(S, fpsset)
        .Required("the frame rate slider, which shows the saved value")
        .FIELD_OF(S, dpiset)
        .Required("the resolution scale slider, which shows the saved value")
        .FIELD_OF(S, input)
        .Required("the control method drop-down, which shows the saved value")
        .FIELD_OF(S, conicons)
        .FIELD_OF(S, conimage)
        .Required("the icon of the chosen control method")
        .METHODS_OF(S, conupdate, bgmfun, showbuilding, showprops, steeringassist, reflectionfun,
                    terreflectionfun, fognfun, ghostfun, steeringsensi, sobdetail, treedisval,
                    setfps, setdpi, inputmeth, LowSettings, MidSettings, Highsetting, Veryhigh);

    using D = DisplayOptionsPanel;
    // Each of the three controls has a matching setter: vsync with setvsync, framecap with
    // setframecap and rumble with setrumble. Show is listed as well, so it can be called like the
    // setters.
    r.AddComponentType<D>("DisplayOptionsPanel")
        .FIELD_OF(D, vsync)
        .Required("the vsync switch, which shows the saved value")
        .FIELD_OF(D, framecap)
        .Required("the frame cap drop-down, which shows the saved value")
        .FIELD_OF(D, rumble)
        .Required("the gamepad rumble switch, which shows the saved value")
        .METHODS_OF(D, Show, setvsync, setframecap, setrumble);

    using K = ControlBindingsPanel;
    // The slot captions and the message line are required, because they are how the player sees a
    // binding and the outcome of a change. listenSeconds is a tuning value and carries no phrase.
    r.AddComponentType<K>("ControlBindingsPanel")
        .FIELD_OF(K, slots)
        .Required("the captions of the binding slots, which show the bound inputs")
        .FIELD_OF(K, message)
        .Required("the line that says what a change did")
        .FIELD_OF(K, listenSeconds)
        .METHODS_OF(K, listen, restoredefaults, Show);
}

}  // namespace dustrun
