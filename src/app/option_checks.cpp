/*
 * Builds the range checks for numeric command-line options and tests whether a folder could hold
 * saves. Whole and Number wrap the strict Parse in a CLI11 validator, where an empty result means
 * accepted and other text is the error. The range text is made once and serves both the option's
 * description and its error.
 */
#include "app/option_checks.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/core/number_text.h"

namespace dustrun {
namespace {

std::string Text(double v) { return ShortestText(v); }

// The whole text must be the number; a leading '+' is allowed, as a shell user may type it.
template <class T>
bool Parse(std::string_view text, T& value) {
    // "+5" becomes "5", since from_chars takes no plus sign. "+-5" keeps its plus and is refused,
    // as is a lone "+".
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    if constexpr (std::is_floating_point_v<T>) {
        return ParseNumber(text, value);
    } else {
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        return r.ec == std::errc() && r.ptr == text.data() + text.size();
    }
}

template <class T>
CLI::Validator Whole(T lo, T hi) {
    const std::string range = "from " + std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            T v{};
            if (Parse(text, v) && v >= lo && v <= hi) return "";
            return "expected a whole number " + range + ", found " + text;
        },
        range);
}

}  // namespace

CLI::Validator WholeNumber(std::int64_t lo, std::int64_t hi) { return Whole(lo, hi); }
CLI::Validator UnsignedNumber(std::uint64_t hi) { return Whole(std::uint64_t{0}, hi); }

CLI::Validator Number(double lo, double hi) {
    const std::string range = "from " + Text(lo) + " to " + Text(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            double v = 0.0;
            // from_chars reads "nan" and "inf" (not finite) and refuses 1e400 (out of range).
            if (Parse(text, v) && std::isfinite(v) && v >= lo && v <= hi) return "";
            return "expected a number " + range + ", found " + text;
        },
        range);
}

std::optional<std::string> SaveFolderError(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Climbs to the nearest path that exists, which decides: for "a/b/c" with only the folder "a"
    // present, two steps up accept it.
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        const auto status = fs::status(p, ec);
        if (fs::exists(status)) {
            if (fs::is_directory(status)) return std::nullopt;
            return p == folder
                       ? folder.string() + " is not a folder"
                       : folder.string() + " cannot be made: " + p.string() + " is not a folder";
        }
        // The root is its own parent, so without this the loop would not end.
        if (p == p.parent_path()) break;
    }
    return std::nullopt;
}

}  // namespace dustrun
