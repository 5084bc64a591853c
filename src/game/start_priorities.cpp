/*
 * Sets the order in which components start by giving type names a priority in the registry. Lower
 * numbers go first, so a spawner at -400 has made its car before the CarController at -200 starts.
 */
#include "game/start_priorities.h"

namespace dustrun {

void ApplyStartPriorities(TypeRegistry& r) {
    struct Entry {
        const char* type;
        int priority;
    };
    // Every type not named here starts at StartPriority::Default.
    static constexpr Entry kOrder[] = {
        {"spawnscript", StartPriority::Spawner},
        {"aispawner", StartPriority::Spawner},
        {"helpscript", StartPriority::CarSetup},
        {"CarController", StartPriority::VehicleController},
        {"CarUserControl", StartPriority::PlayerInput},
        {"levelmanagerscript", StartPriority::LevelController},
        {"driftmap", StartPriority::LevelController},
        {"GhostRace", StartPriority::AfterLevel},
    };
    // The names must equal the strings the types were registered under.
    for (const Entry& e : kOrder) r.SetStartPriority(e.type, e.priority);
}

}  // namespace dustrun
