#pragma once
// JSON text as the save files hold it: compact, UTF-8, and every floating number a 32-bit float
// in the shortest form that reads back to the same float.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace dustrun {

// Shortest round-trip text of a finite float, with ".0" behind a value that would otherwise read
// as an integer: 460000 -> "460000.0", 0.1f -> "0.1", 1e10f -> "1e+10".
std::string FormatFloat32(float value);

// Compact text of a value (no whitespace between tokens). Floating numbers are narrowed to
// 32-bit floats, the store's only floating type. Nullopt, with the reason in `error`, for what a
// save file cannot hold: NaN, infinities, numbers beyond the float range, text that is not
// UTF-8, binary values, nesting deeper than kMaxJsonDepth.
std::optional<std::string> DumpCompactJson(const nlohmann::json& value,
                                           std::string* error = nullptr);
// Same, keeping the objects' member order (the car records rely on it).
std::optional<std::string> DumpCompactJson(const nlohmann::ordered_json& value,
                                           std::string* error = nullptr);

// Parses JSON text. Floating numbers are read straight as 32-bit floats and come back widened
// exactly to double, so casting them to float gives the float that was written; reading through
// double first could round twice. Nullopt, with the reason in `error`, for malformed text, a
// number beyond the float range, or nesting deeper than kMaxJsonDepth.
std::optional<nlohmann::json> ParseSaveJson(std::string_view text, std::string* error = nullptr);

// Far beyond anything the game writes; it keeps a corrupt file from exhausting the stack.
inline constexpr int kMaxJsonDepth = 64;

}  // namespace dustrun
