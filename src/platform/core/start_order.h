#pragma once
// Start priorities: pending Starts run in (priority, creation order). A level depends on this:
// the spawner creates the car, whose set-up, controller and input start before the level
// controller or drift scorer reads them.
namespace dustrun::StartPriority {
constexpr int Spawner = -400;
constexpr int CarSetup = -300;
constexpr int VehicleController = -200;
constexpr int PlayerInput = -100;
constexpr int Default = 0;
constexpr int LevelController = 100;
}  // namespace dustrun::StartPriority
