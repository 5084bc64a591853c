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
        .FIELD_OF(M, gamecode)
        .FIELD_OF(M, cars)
        .FIELD_OF(M, spawnpoint)
        .FIELD_OF(M, platform)
        .FIELD_OF(M, garageobjects)
        .FIELD_OF(M, raceselectobjects)
        .FIELD_OF(M, raceset)
        .FIELD_OF(M, firsttimecanvas)
        .FIELD_OF(M, dailyreward)
        .FIELD_OF(M, dailyrewardtext)
        .FIELD_OF(M, vizulizars)
        .FIELD_OF(M, notice)
        .FIELD_OF(M, moneydisp)
        .FIELD_OF(M, carlevel)
        .FIELD_OF(M, messagetext)
        .FIELD_OF(M, buyprice)
        .FIELD_OF(M, carbuyobjects)
        .FIELD_OF(M, carselected)
        .FIELD_OF(M, lowmoneynotif)
        .FIELD_OF(M, torquedisp)
        .FIELD_OF(M, speeddisp)
        .FIELD_OF(M, brakesdisp)
        .FIELD_OF(M, tractiondisp)
        .FIELD_OF(M, engineprice)
        .FIELD_OF(M, gearprice)
        .FIELD_OF(M, brakesprice)
        .FIELD_OF(M, tireprice)
        .FIELD_OF(M, racestart)
        .FIELD_OF(M, rallyobjects)
        .FIELD_OF(M, rallydisplay)
        .FIELD_OF(M, raceheading)
        .FIELD_OF(M, playerlevel)
        .FIELD_OF(M, oppontntlevel)
        .FIELD_OF(M, winamount)
        .FIELD_OF(M, unicam)
        .FIELD_OF(M, adnotification)
        .FIELD_OF(M, adbuttontest)
        .FIELD_OF(M, adinfotext)
        .VALUE_OF(M, bgm)
        .VALUE_OF(M, sample)
        .VALUE_OF(M, spawnedcar)
        .VALUE_OF(M, videoreward)
        .VALUE_OF(M, enginecost)
        .VALUE_OF(M, speedcost)
        .VALUE_OF(M, brakecost)
        .VALUE_OF(M, tirecost)
        .VALUE_OF(M, placementready)
        .VALUE_OF(M, givereward)
        .VALUE_OF(M, gameId)
        .METHOD_OF(M, newprofile)
        .METHOD_OF(M, raceselect)
        .METHOD_OF(M, opengarage)
        .METHOD_OF(M, givedailyreward)
        .METHOD_OF(M, inputmeth)
        .METHOD_OF(M, openstorepage)
        .METHOD_OF(M, LowSettings)
        .METHOD_OF(M, MidSettings)
        .METHOD_OF(M, Highsetting)
        .METHOD_OF(M, Veryhigh)
        .METHOD_OF(M, dispdate)
        .METHOD_OF(M, nextcar)
        .METHOD_OF(M, prev)
        .METHOD_OF(M, buycar)
        .METHOD_OF(M, lowmoney)
        .METHOD_OF(M, carupdate)
        .METHOD_OF(M, raceseter)
        .METHOD_OF(M, openrace)
        .METHOD_OF(M, drift)
        .METHOD_OF(M, showvideoad)
        .METHOD_OF(M, showad);

    r.AddComponentType<levelopen>("levelopen")
        .FIELD_OF(levelopen, enbaleopen)
        .FIELD_OF(levelopen, loadingcanvas)
        .METHOD_OF(levelopen, setracemode)
        .METHOD_OF(levelopen, openlevel);
    r.AddComponentType<levelselectscript>("levelselectscript");

    using S = settingscript;
    r.AddComponentType<S>("settingscript")
        .FIELD_OF(S, bgm)
        .FIELD_OF(S, showbuildingswitch)
        .FIELD_OF(S, showpropsswitch)
        .FIELD_OF(S, steeringassistswitch)
        .FIELD_OF(S, reflectionsw)
        .FIELD_OF(S, reflectionterrain)
        .FIELD_OF(S, fogswitch)
        .FIELD_OF(S, steeringsens)
        .FIELD_OF(S, terdetail)
        .FIELD_OF(S, treedist)
        .FIELD_OF(S, fpsset)
        .FIELD_OF(S, dpiset)
        .FIELD_OF(S, input)
        .FIELD_OF(S, conicons)
        .FIELD_OF(S, conimage)
        .METHOD_OF(S, conupdate)
        .METHOD_OF(S, bgmfun)
        .METHOD_OF(S, showbuilding)
        .METHOD_OF(S, showprops)
        .METHOD_OF(S, steeringassist)
        .METHOD_OF(S, reflectionfun)
        .METHOD_OF(S, terreflectionfun)
        .METHOD_OF(S, fognfun)
        .METHOD_OF(S, steeringsensi)
        .METHOD_OF(S, sobdetail)
        .METHOD_OF(S, treedisval)
        .METHOD_OF(S, setfps)
        .METHOD_OF(S, setdpi)
        .METHOD_OF(S, inputmeth)
        .METHOD_OF(S, LowSettings)
        .METHOD_OF(S, MidSettings)
        .METHOD_OF(S, Highsetting)
        .METHOD_OF(S, Veryhigh);
}

}  // namespace dustrun
