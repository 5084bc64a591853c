#pragma once
// Values shared by both ad-network clients.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dustrun {

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// The standard phone banner, 320 x 50 density-independent pixels.
enum class AdSize { Banner };

// How a placement video ended.
enum class ShowResult { Failed, Skipped, Finished };

// A plain ad request: no targeting, no extras.
struct AdRequest {};

struct AdReward {
    std::string type = "coins";
    double amount = 1.0;
};

// One mediation adapter of the unit network, as its initialisation reports it.
struct AdapterStatus {
    enum class State { NotReady, Ready };
    std::string name;
    State state = State::NotReady;
    std::string description;
};

// Keeps a callback deliverable: once the handle is gone, a notification still queued for it is
// dropped instead of reaching an owner that no longer exists.
class AdCallbackHandle {
  public:
    AdCallbackHandle() = default;
    explicit AdCallbackHandle(std::shared_ptr<int> alive) : alive_(std::move(alive)) {}
    bool valid() const { return alive_ != nullptr; }

  private:
    std::shared_ptr<int> alive_;
};

const char* AdPositionName(AdPosition position);
const char* ShowResultName(ShowResult result);

}  // namespace dustrun
