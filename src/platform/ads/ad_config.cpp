/*
 * Turns the ad settings' JSON into an AdConfig, starting from the struct's defaults and
 * overwriting only the members present. Each object is first checked for its kind and for unknown
 * keys, then read member by member. The first problem throws DataError, so a caller gets a
 * complete configuration or none.
 */
#include "platform/ads/ad_config.h"

#include <cmath>

#include "platform/core/data_error.h"

namespace dustrun {
namespace {

const Json& Object(const Json& j) {
    if (!j.is_object()) throw DataError("expected an object");
    return j;
}

// A missing key leaves `out` as it was, which is how the defaults survive. A key that is present
// but null is refused, not treated as missing.
void Text(const Json& j, const char* key, std::string& out) {
    if (!j.contains(key)) return;
    if (!j[key].is_string()) throw DataError("expected a text").Within(key);
    out = j[key].get<std::string>();
}

// Both bounds are allowed. The finite check is needed because NaN compares false with lo and hi
// and would pass the range test.
void Number(const Json& j, const char* key, double lo, double hi, double& out) {
    if (!j.contains(key)) return;
    const Json& v = j[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo ||
        v.get<double>() > hi)
        throw DataError("expected a number from " + std::to_string(lo) + " to " +
                        std::to_string(hi))
            .Within(key);
    out = v.get<double>();
}

// Catches misspelt keys, which would otherwise leave a default in force unnoticed. A new setting
// has to be added to the list as well as to the reads.
void OnlyKnown(const Json& j, std::initializer_list<const char*> known) {
    for (auto& [key, value] : j.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) throw DataError("unknown setting").Within(key);
    }
}

}  // namespace

AdConfig ReadAdConfig(const Json& json) {
    AdConfig c;
    Object(json);
    // "comment" is accepted but not read, so the file can carry a note.
    OnlyKnown(json, {"comment", "units", "placementGameId", "testMode", "house"});
    if (json.contains("units")) {
        const Json& u = json["units"];
        try {
            Object(u);
            OnlyKnown(u, {"menuBanner", "menuInterstitial", "menuRewarded", "levelBanner",
                          "levelInterstitial", "levelRewarded"});
            Text(u, "menuBanner", c.units.menuBanner);
            Text(u, "menuInterstitial", c.units.menuInterstitial);
            Text(u, "menuRewarded", c.units.menuRewarded);
            Text(u, "levelBanner", c.units.levelBanner);
            Text(u, "levelInterstitial", c.units.levelInterstitial);
            Text(u, "levelRewarded", c.units.levelRewarded);
        } catch (DataError& e) {
            throw e.Within("units");
        }
    }
    Text(json, "placementGameId", c.placementGameId);
    if (json.contains("testMode")) {
        if (!json["testMode"].is_boolean())
            throw DataError("expected true or false").Within("testMode");
        c.testMode = json["testMode"].get<bool>();
    }
    if (json.contains("house")) {
        const Json& h = json["house"];
        // The path grows as the error unwinds: a fillRate of 1.5 throws within "fillRate", and
        // this catch adds "house" around it.
        try {
            Object(h);
            OnlyKnown(h, {"loadDelaySeconds", "fillRate", "interstitialSeconds", "rewardedSeconds",
                          "interstitialGapSeconds"});
            Number(h, "loadDelaySeconds", 0.0, 3600.0, c.house.loadDelaySeconds);
            Number(h, "fillRate", 0.0, 1.0, c.house.fillRate);
            Number(h, "interstitialSeconds", 0.0, 600.0, c.house.interstitialSeconds);
            Number(h, "rewardedSeconds", 0.0, 600.0, c.house.rewardedSeconds);
            Number(h, "interstitialGapSeconds", 0.0, 86400.0, c.house.interstitialGapSeconds);
        } catch (DataError& e) {
            throw e.Within("house");
        }
    }
    return c;
}

}  // namespace dustrun
