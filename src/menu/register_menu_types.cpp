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
        .Field("gamecode", &M::gamecode)
        .Field("cars", &M::cars)
        .Field("spawnpoint", &M::spawnpoint)
        .Field("platform", &M::platform)
        .Field("garageobjects", &M::garageobjects)
        .Field("raceselectobjects", &M::raceselectobjects)
        .Field("raceset", &M::raceset)
        .Field("firsttimecanvas", &M::firsttimecanvas)
        .Field("dailyreward", &M::dailyreward)
        .Field("dailyrewardtext", &M::dailyrewardtext)
        .Field("vizulizars", &M::vizulizars)
        .Field("notice", &M::notice)
        .Field("moneydisp", &M::moneydisp)
        .Field("carlevel", &M::carlevel)
        .Field("messagetext", &M::messagetext)
        .Field("buyprice", &M::buyprice)
        .Field("carbuyobjects", &M::carbuyobjects)
        .Field("carselected", &M::carselected)
        .Field("lowmoneynotif", &M::lowmoneynotif)
        .Field("torquedisp", &M::torquedisp)
        .Field("speeddisp", &M::speeddisp)
        .Field("brakesdisp", &M::brakesdisp)
        .Field("tractiondisp", &M::tractiondisp)
        .Field("engineprice", &M::engineprice)
        .Field("gearprice", &M::gearprice)
        .Field("brakesprice", &M::brakesprice)
        .Field("tireprice", &M::tireprice)
        .Field("racestart", &M::racestart)
        .Field("rallyobjects", &M::rallyobjects)
        .Field("rallydisplay", &M::rallydisplay)
        .Field("raceheading", &M::raceheading)
        .Field("playerlevel", &M::playerlevel)
        .Field("oppontntlevel", &M::oppontntlevel)
        .Field("winamount", &M::winamount)
        .Field("unicam", &M::unicam)
        .Field("adnotification", &M::adnotification)
        .Field("adbuttontest", &M::adbuttontest)
        .Field("adinfotext", &M::adinfotext)
        .Property("bgm", [](const M& m) { return m.bgm; })
        .Property("sample", [](const M& m) { return m.sample; })
        .Property("spawnedcar", [](const M& m) { return m.spawnedcar; })
        .Property("videoreward", [](const M& m) { return m.videoreward; })
        .Property("enginecost", [](const M& m) { return m.enginecost; })
        .Property("speedcost", [](const M& m) { return m.speedcost; })
        .Property("brakecost", [](const M& m) { return m.brakecost; })
        .Property("tirecost", [](const M& m) { return m.tirecost; })
        .Property("placementready", [](const M& m) { return m.placementready; })
        .Property("givereward", [](const M& m) { return m.givereward; })
        .Property("gameId", [](const M& m) { return m.gameId; })
        .Method("newprofile", &M::newprofile)
        .Method("raceselect", &M::raceselect)
        .Method("opengarage", &M::opengarage)
        .Method("givedailyreward", &M::givedailyreward)
        .Method("inputmeth", &M::inputmeth)
        .Method("openstorepage", &M::openstorepage)
        .Method("LowSettings", &M::LowSettings)
        .Method("MidSettings", &M::MidSettings)
        .Method("Highsetting", &M::Highsetting)
        .Method("Veryhigh", &M::Veryhigh)
        .Method("dispdate", &M::dispdate)
        .Method("nextcar", &M::nextcar)
        .Method("prev", &M::prev)
        .Method("buycar", &M::buycar)
        .Method("lowmoney", &M::lowmoney)
        .Method("carupdate", &M::carupdate)
        .Method("raceseter", &M::raceseter)
        .Method("openrace", &M::openrace)
        .Method("drift", &M::drift)
        .Method("showvideoad", &M::showvideoad)
        .Method("showad", &M::showad);

    r.AddComponentType<levelopen>("levelopen")
        .Field("enbaleopen", &levelopen::enbaleopen)
        .Field("loadingcanvas", &levelopen::loadingcanvas)
        .Method("setracemode", &levelopen::setracemode)
        .Method("openlevel", &levelopen::openlevel);
    r.AddComponentType<levelselectscript>("levelselectscript");

    using S = settingscript;
    r.AddComponentType<S>("settingscript")
        .Field("bgm", &S::bgm)
        .Field("showbuildingswitch", &S::showbuildingswitch)
        .Field("showpropsswitch", &S::showpropsswitch)
        .Field("steeringassistswitch", &S::steeringassistswitch)
        .Field("reflectionsw", &S::reflectionsw)
        .Field("reflectionterrain", &S::reflectionterrain)
        .Field("fogswitch", &S::fogswitch)
        .Field("steeringsens", &S::steeringsens)
        .Field("terdetail", &S::terdetail)
        .Field("treedist", &S::treedist)
        .Field("fpsset", &S::fpsset)
        .Field("dpiset", &S::dpiset)
        .Field("input", &S::input)
        .Field("conicons", &S::conicons)
        .Field("conimage", &S::conimage)
        .Method("conupdate", &S::conupdate)
        .Method("bgmfun", &S::bgmfun)
        .Method("showbuilding", &S::showbuilding)
        .Method("showprops", &S::showprops)
        .Method("steeringassist", &S::steeringassist)
        .Method("reflectionfun", &S::reflectionfun)
        .Method("terreflectionfun", &S::terreflectionfun)
        .Method("fognfun", &S::fognfun)
        .Method("steeringsensi", &S::steeringsensi)
        .Method("sobdetail", &S::sobdetail)
        .Method("treedisval", &S::treedisval)
        .Method("setfps", &S::setfps)
        .Method("setdpi", &S::setdpi)
        .Method("inputmeth", &S::inputmeth)
        .Method("LowSettings", &S::LowSettings)
        .Method("MidSettings", &S::MidSettings)
        .Method("Highsetting", &S::Highsetting)
        .Method("Veryhigh", &S::Veryhigh);
}

}  // namespace dustrun
