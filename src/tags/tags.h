#pragma once
// Every tag the game's code tests, spelt as scene files and templates carry them.
#include <string_view>

namespace dustrun::tag {

// Cars.
inline constexpr std::string_view kPlayer = "Player";  // the player's car
inline constexpr std::string_view kAiCar = "aicar";    // an opponent's car

// Trucks among the traffic: traffic cars see them ahead and give way, and damp after a hit.
inline constexpr std::string_view kTruck = "truck";
inline constexpr std::string_view kTruck1 = "truck1";

// Course volumes.
inline constexpr std::string_view kCheckpoint = "checkpoint";  // a checkpoint of a course
inline constexpr std::string_view kRaceCheck = "racecheck";    // the lap gate an opponent passes
inline constexpr std::string_view kStopDrag = "stopdrag";      // a zone where opponents slow down
inline constexpr std::string_view kWater = "water";            // sends a car back to its checkpoint

// Surfaces.
inline constexpr std::string_view kTerrain = "terrain";  // the ground
inline constexpr std::string_view kRoad = "road";        // a road's solid bed
inline constexpr std::string_view kNullTag = "nulltag";  // no meaning; scraping it makes no sparks

}  // namespace dustrun::tag
