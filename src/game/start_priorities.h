#pragma once
// The game's start order. Pending Starts run in (priority, creation order); a level depends on
// it: the spawner creates the car, whose set-up, controller and input start before the level
// controller or drift scorer reads them.
#include "platform/core/type_registry.h"

namespace dustrun {

namespace StartPriority {
constexpr int Spawner = -400;
constexpr int CarSetup = -300;
constexpr int VehicleController = -200;
constexpr int PlayerInput = -100;
constexpr int Default = 0;
constexpr int LevelController = 100;
constexpr int AfterLevel = 110;  // reads what the level controller set up
}  // namespace StartPriority

// Gives the game's registered component types their start priorities (after registration).
void ApplyStartPriorities(TypeRegistry& registry);

}  // namespace dustrun
