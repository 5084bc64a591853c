#pragma once
// Every key the game keeps in the save store, and the values a new profile starts with.
#include <array>
#include <string_view>
#include <variant>

namespace dustrun {

namespace savekey {
inline constexpr std::string_view kGameCode = "gamecode";
inline constexpr std::string_view kCarsData = "carsdata";
inline constexpr std::string_view kCurrentCar = "currentcar";
inline constexpr std::string_view kCurrentCarLevel = "currentcarlevel";
inline constexpr std::string_view kMoney = "money";
inline constexpr std::string_view kRaceWins = "racewins";
inline constexpr std::string_view kWinAmount = "winamount";
inline constexpr std::string_view kRallyTime = "rallytime";
inline constexpr std::string_view kBonus = "bonus";
inline constexpr std::string_view kMode = "mode";
inline constexpr std::string_view kCurrentLevel = "currentlevel";
inline constexpr std::string_view kLastReward = "lastreward";
inline constexpr std::string_view kStreak = "streak";
inline constexpr std::string_view kConMode = "conmode";
inline constexpr std::string_view kSteeringAssist = "steeringassist";
inline constexpr std::string_view kSteeringSens = "steeringsens";
inline constexpr std::string_view kBgm = "bgm";
inline constexpr std::string_view kFps = "fps";
inline constexpr std::string_view kDpi = "dpi";
inline constexpr std::string_view kScreenW = "screenw";
inline constexpr std::string_view kScreenH = "screenh";
inline constexpr std::string_view kHideBuilding = "hidebuilding";
inline constexpr std::string_view kHideProps = "hideprops";
inline constexpr std::string_view kReflection = "reflection";
inline constexpr std::string_view kTerRef = "terref";
inline constexpr std::string_view kFog = "fog";
inline constexpr std::string_view kTreeDis = "treedis";
inline constexpr std::string_view kObDen = "obden";
// Ghost cars: shown unless hidden; a best run made with another car only when asked for.
inline constexpr std::string_view kHideGhosts = "hideghosts";
inline constexpr std::string_view kAnyCarGhost = "anycarghost";
}  // namespace savekey

enum class SaveType { Int, Float, Bool, String, DateTime, Cars };

// A value the new profile writes. std::monostate marks the ones known only at run time: the
// menu's gamecode, one record per car template, the display size.
struct FirstRunValue {
    std::string_view key;
    SaveType type;
    std::variant<std::monostate, int, float, bool, std::string_view> value;
};

// In the order the new profile writes them. "currentlevel" is set to 0 by every menu start;
// "lastreward", "streak", "mode", "winamount" and "bonus" are first written later.
inline constexpr std::array<FirstRunValue, 22> kFirstRunValues = {{
    {savekey::kCurrentCarLevel, SaveType::Int, 0},
    {savekey::kCarsData, SaveType::Cars, std::monostate{}},
    {savekey::kGameCode, SaveType::Int, std::monostate{}},
    {savekey::kSteeringAssist, SaveType::Bool, false},
    {savekey::kHideBuilding, SaveType::Bool, false},
    {savekey::kHideProps, SaveType::Bool, true},
    {savekey::kReflection, SaveType::Bool, false},
    {savekey::kSteeringSens, SaveType::Float, 3.0f},
    {savekey::kCurrentCar, SaveType::Int, 0},
    {savekey::kObDen, SaveType::Float, 0.08f},
    {savekey::kTreeDis, SaveType::Float, 130.0f},
    {savekey::kTerRef, SaveType::Bool, true},
    {savekey::kFog, SaveType::Bool, true},
    {savekey::kBgm, SaveType::Bool, true},
    {savekey::kFps, SaveType::Int, 60},
    {savekey::kDpi, SaveType::Float, 0.0f},
    {savekey::kConMode, SaveType::String, std::string_view("Steering")},
    {savekey::kScreenW, SaveType::Int, std::monostate{}},
    {savekey::kScreenH, SaveType::Int, std::monostate{}},
    {savekey::kRaceWins, SaveType::Int, 0},
    {savekey::kMoney, SaveType::Float, 460000.0f},
    {savekey::kRallyTime, SaveType::Float, 2.0f},
}};

}  // namespace dustrun
