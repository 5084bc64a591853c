#pragma once
// The engine's two ad-network clients and their settings, shared across scenes and reached from
// a component through engine().ads(). Both clients are served by the offline house network.
#include <memory>

#include "platform/ads/ad_config.h"
#include "platform/ads/house_ad_network.h"

namespace dustrun {

class AdServices {
  public:
    AdServices(AdConfig config, std::uint64_t seed)
        : config_(std::move(config)), house_(config_.house, seed) {}

    const AdConfig& config() const { return config_; }
    UnitAdNetwork& units() { return house_; }
    PlacementAdNetwork& placements() { return house_; }
    HouseAdNetwork& house() { return house_; }

    // Once per frame on the game thread, before the scene's frame: answers loads, runs the
    // open ad's countdown and delivers notifications.
    void Tick(double realDt) {
        house_.Tick(realDt);
        house_.Deliver();
    }

  private:
    AdConfig config_;
    HouseAdNetwork house_;
};

}  // namespace dustrun
