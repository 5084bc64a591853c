#pragma once
// The ad settings of assets/config/ads.json: the unit identifiers of the unit-based network,
// the placement network's game identifier and test mode, and how the offline house network
// behaves. They are never shown to the player.
#include <filesystem>
#include <string>

#include "platform/ads/house_ad_network.h"
#include "platform/core/type_registry.h"

namespace dustrun {

struct AdUnitIds {
    std::string menuBanner = "house-menu-banner";
    std::string menuInterstitial = "house-menu-interstitial";
    std::string menuRewarded = "house-menu-rewarded";
    std::string levelBanner = "house-level-banner";
    std::string levelInterstitial = "house-level-interstitial";
    std::string levelRewarded = "house-level-rewarded";
};

struct AdConfig {
    AdUnitIds units;
    std::string placementGameId = "house-game";
    bool testMode = false;
    HouseAdSettings house;
};

// Reads the settings from JSON; a member left out keeps its default. DataError (with the JSON
// pointer) for an unknown member or a value of the wrong kind or range.
AdConfig ReadAdConfig(const Json& json);

}  // namespace dustrun
