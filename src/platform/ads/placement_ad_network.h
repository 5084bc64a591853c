#pragma once
// The placement-based ad network: a banner placement, video placements by name and a default
// full-screen placement, with one listener list for every notification. Notifications arrive on
// the game thread, between frames; a listener whose registration is gone receives nothing.
#include <memory>
#include <string>

#include "platform/ads/ad_types.h"

namespace dustrun {

class PlacementListener {
  public:
    virtual ~PlacementListener() = default;
    virtual void OnPlacementReady(const std::string& placementId) = 0;
    virtual void OnPlacementError(const std::string& message) = 0;
    virtual void OnPlacementStarted(const std::string& placementId) = 0;
    virtual void OnPlacementFinished(const std::string& placementId, ShowResult result) = 0;
};

// Ends a listener's registration when dropped.
class ListenerRegistration {
  public:
    ListenerRegistration() = default;
    explicit ListenerRegistration(std::function<void()> remove) : remove_(std::move(remove)) {}
    ListenerRegistration(ListenerRegistration&& o) noexcept : remove_(std::move(o.remove_)) {
        o.remove_ = nullptr;
    }
    ListenerRegistration& operator=(ListenerRegistration&& o) noexcept {
        if (this != &o) {
            Reset();
            remove_ = std::move(o.remove_);
            o.remove_ = nullptr;
        }
        return *this;
    }
    ListenerRegistration(const ListenerRegistration&) = delete;
    ListenerRegistration& operator=(const ListenerRegistration&) = delete;
    ~ListenerRegistration() { Reset(); }
    void Reset() {
        if (remove_) remove_();
        remove_ = nullptr;
    }
    bool active() const { return remove_ != nullptr; }

  private:
    std::function<void()> remove_;
};

class PlacementAdNetwork {
  public:
    // The name of the default full-screen placement that Show() plays.
    static constexpr const char* kDefaultPlacement = "video";

    virtual ~PlacementAdNetwork() = default;
    [[nodiscard]] virtual ListenerRegistration AddListener(PlacementListener& listener) = 0;
    // Also starts loading the default placement.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& placementId) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    // The default full-screen placement; not ready gives an error notification.
    virtual void Show() = 0;
    // Started, then finished; not ready gives finished with ShowResult::Failed.
    virtual void Show(const std::string& placementId) = 0;

    virtual void LoadBanner(const std::string& placementId) = 0;
    virtual void SetBannerPosition(AdPosition position) = 0;
    // Appears when the banner placement has loaded.
    virtual void ShowBanner(const std::string& placementId) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace dustrun
