#include "menu/register_menu_types.h"

#include "menu/levelopen.h"
#include "menu/mainmenuescript.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "profile/savenotice.h"
#include "settings/settingscript.h"

namespace dustrun {

void RegisterMenuTypes(TypeRegistry& r) {
    using M = mainmenuescript;
    r.AddComponentType<M>("mainmenuescript")
        .FIELDS_OF(M, gamecode, cars, spawnpoint, platform, garageobjects, raceselectobjects,
                   raceset, firsttimecanvas, dailyreward, dailyrewardtext, vizulizars, notice,
                   moneydisp, carlevel, messagetext, buyprice, carbuyobjects, carselected,
                   lowmoneynotif, torquedisp, speeddisp, brakesdisp, tractiondisp, engineprice,
                   gearprice, brakesprice, tireprice, racestart, rallyobjects, rallydisplay,
                   raceheading, playerlevel, oppontntlevel, winamount, unicam, adnotification,
                   adbuttontest, adinfotext)
        .VALUES_OF(M, bgm, sample, spawnedcar, videoreward, enginecost, speedcost, brakecost,
                   tirecost, placementready, givereward, gameId)
        .METHODS_OF(M, newprofile, raceselect, opengarage, givedailyreward, inputmeth,
                    openstorepage, LowSettings, MidSettings, Highsetting, Veryhigh, dispdate,
                    nextcar, prev, buycar, lowmoney, carupdate, raceseter, openrace, drift,
                    showvideoad, showad);

    r.AddComponentType<levelopen>("levelopen")
        .FIELDS_OF(levelopen, enbaleopen, loadingcanvas)
        .METHODS_OF(levelopen, setracemode, openlevel);
    r.AddComponentType<levelselectscript>("levelselectscript");

    using S = settingscript;
    r.AddComponentType<S>("settingscript")
        .FIELDS_OF(S, bgm, showbuildingswitch, showpropsswitch, steeringassistswitch, reflectionsw,
                   reflectionterrain, fogswitch, steeringsens, terdetail, treedist, fpsset, dpiset,
                   input, conicons, conimage)
        .METHODS_OF(S, conupdate, bgmfun, showbuilding, showprops, steeringassist, reflectionfun,
                    terreflectionfun, fognfun, steeringsensi, sobdetail, treedisval, setfps, setdpi,
                    inputmeth, LowSettings, MidSettings, Highsetting, Veryhigh);
}

}  // namespace dustrun
