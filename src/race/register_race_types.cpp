#include "race/register_race_types.h"

#include "platform/core/type_registry.h"
#include "race/race_report.h"

namespace dustrun {

// Abstract: scene data names the component that implements it ("#level/levelmanagerscript").
void RegisterRaceTypes(TypeRegistry& r) { r.AddComponentType<RaceReport>("RaceReport"); }

}  // namespace dustrun
