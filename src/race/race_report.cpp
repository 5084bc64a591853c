/*
 * Maps race kinds to their words and back; the reverse search compares against RaceKindText
 * itself, so each word is spelled in one place.
 */
#include "race/race_report.h"

namespace dustrun {

std::string_view RaceKindText(RaceKind kind) {
    switch (kind) {
        case RaceKind::Lap:
            return "lap";
        case RaceKind::SingleLap:
            return "race";
        case RaceKind::Rally:
            return "rally";
    }
    // Reached only by a value outside the enumerators.
    return "race";
}

std::optional<RaceKind> RaceKindFromText(std::string_view text) {
    for (RaceKind k : {RaceKind::Lap, RaceKind::SingleLap, RaceKind::Rally})
        if (RaceKindText(k) == text) return k;
    return std::nullopt;
}

}  // namespace dustrun
