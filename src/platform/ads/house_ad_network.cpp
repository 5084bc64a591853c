/*
 * Plays both ad networks offline. A load counts down in Tick and is then filled or failed by a
 * random draw; a show opens the single overlay, which PressClose, PressSkip or Answer ends. State
 * changes at once, but handlers and listeners are only queued and run later in Deliver, so owner
 * code is not called from inside a state change. Unit ads keep their state in a slot shared with
 * the owner's object, placements in a map by identifier, and the placement banner in one record.
 * The queue, the overlay and the interstitial clock are common to all of them.
 */
#include "platform/ads/house_ad_network.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>

namespace dustrun {
namespace house {

enum class Kind { Banner, Interstitial, Rewarded };
// A load goes from Idle to Loading and then to Loaded or Failed. Showing a full-screen ad puts it
// back to Idle, so one load serves one show.
enum class LoadState { Idle, Loading, Loaded, Failed };

// Owned by the ad object and, while its ad is on screen, by the open overlay. The unit list and
// queued notifications hold it weakly.
struct UnitSlot {
    Kind kind = Kind::Banner;
    std::string unit;
    AdPosition position = AdPosition::Bottom;
    LoadState state = LoadState::Idle;
    double loadLeft = 0.0;  // real seconds
    bool shown = false;     // a banner asked to be visible
    // Holds the pointer as the public ad class that matches `kind`; Notify casts it back without a
    // check, so the two have to agree.
    void* ad = nullptr;     // the owner's ad object; null once the owner dropped it
};

}  // namespace house
namespace {
using house::Kind;
using house::LoadState;
using house::UnitSlot;

// Has no owner object: the entry is made on first use of the identifier and stays in the map.
struct PlacementSlot {
    LoadState state = LoadState::Idle;
    double loadLeft = 0.0;
};

struct HouseCopy {
    const char* headline;
    const char* body;
};

// The game's own ads: they point the player at parts of the game.
constexpr std::array<HouseCopy, 4> kCopies = {{
    {"DRIFT MAP", "Slide sideways and every second of drift pays rupees. Pick Drift in the menu!"},
    {"CIRCUIT RACE - 3 LAPS",
     "Beat the whole pack three times round the open map for the big prize."},
    {"UPGRADE YOUR RIDE", "Engine, gears, brakes and tyres: five steps each in the garage."},
    {"RALLY", "Race the clock across the dunes and beat your best time."},
}};
constexpr std::array<const char*, 3> kBannerTexts = {"DUSTRUN  -  free roam the open map",
                                                     "DUSTRUN  -  drift for rupees",
                                                     "DUSTRUN  -  daily reward every 24 hours"};

}  // namespace

const char* AdPositionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
        case AdPosition::Center:
            return "center";
    }
    // Reached only by a value outside the enumeration.
    return "bottom";
}

const char* ShowResultName(ShowResult r) {
    switch (r) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    return "failed";
}

// Held by shared_ptr so that ad objects can keep weak references to it and turn into no-ops once
// the network is gone.
struct HouseAdNetwork::Impl {
    explicit Impl(HouseAdNetwork& n, std::uint64_t seed)
        : net(n), rng(seed), listeners(std::make_shared<std::vector<PlacementListener*>>()) {}

    // OpenOverlay fills only the view. The caller sets either `unit` or `placement` straight
    // afterwards, and Close and FailOpen choose whom to notify by whether `unit` is null.
    struct Open {
        HouseAdOverlay view;
        std::shared_ptr<UnitSlot> unit;  // null for a placement
        std::string placement;
    };

    HouseAdNetwork& net;
    Random rng;
    std::vector<std::weak_ptr<UnitSlot>> units;
    std::map<std::string, PlacementSlot> placements;
    struct {
        std::string id;
        LoadState state = LoadState::Idle;
        double loadLeft = 0.0;
        bool shown = false;
        AdPosition position = AdPosition::Bottom;
    } banner;
    // Shared so that registrations and queued calls can hold it weakly and outlive the network
    // without harm.
    std::shared_ptr<std::vector<PlacementListener*>> listeners;
    std::optional<Open> open;
    std::vector<std::function<void()>> queue;
    int shownCount = 0;
    double sinceInterstitial = -1.0;  // real seconds since the last one opened; < 0 none yet

    // Whether an interstitial shown now would come too soon after the last one.
    bool Paced() const {
        // The gap is measured from the opening of the last interstitial, not its closing. With a
        // gap of 60 seconds, one opened 45 seconds ago holds the next back and one opened 60
        // seconds ago does not. Scripted runs are not paced.
        return !net.scripted_ && sinceInterstitial >= 0.0 &&
               sinceInterstitial < net.settings_.interstitialGapSeconds;
    }

    double Delay() const { return std::max(0.0, net.settings_.loadDelaySeconds); }
    // With a fillRate of 0.75, a draw of 0.6 fills and one of 0.8 does not. Each call takes a
    // draw, so for a given seed the outcomes depend on the order in which loads resolve.
    bool Fills() { return rng.Value() < net.settings_.fillRate; }

    // Queues a call of one of the ad object's handlers; dropped with the object.
    template <class Ad, class Fn>
    void Notify(const std::shared_ptr<UnitSlot>& slot, Fn call) {
        // Both checks are made at delivery, not when queued: the overlay can keep the slot alive
        // after the owner has destroyed the ad object, and then only the null `ad` tells.
        queue.push_back([weak = std::weak_ptr<UnitSlot>(slot), call] {
            auto s = weak.lock();
            if (!s || !s->ad) return;
            call(*static_cast<Ad*>(s->ad));
        });
    }
    void NotifyListeners(std::function<void(PlacementListener&)> call) {
        queue.push_back([list = std::weak_ptr(listeners), call] {
            auto l = list.lock();
            if (!l) return;
            // Iterates over a copy because a handler may add or remove listeners, which would
            // invalidate iterators into the live list. A listener added meanwhile does not get
            // this call.
            std::vector<PlacementListener*> now = *l;
            for (PlacementListener* p : now)
                // One listener's handler may end another's registration.
                if (std::find(l->begin(), l->end(), p) != l->end()) call(*p);
        });
    }

    void StartLoad(const std::shared_ptr<UnitSlot>& slot) {
        // A repeated request keeps the countdown already running. A unit that is already loaded
        // does load again, unlike a placement.
        if (slot->state == LoadState::Loading) return;
        slot->state = LoadState::Loading;
        slot->loadLeft = Delay();
        // The slot may be listed only once, since a second entry would take dt off its countdown
        // twice per tick.
        for (auto& w : units)
            if (w.lock() == slot) return;
        units.push_back(slot);
    }
    void ResolveUnit(const std::shared_ptr<UnitSlot>& slot, bool filled);
    void ResolvePlacement(const std::string& id, PlacementSlot& p, bool filled);
    void ResolveBanner(bool filled);
    void StartPlacementLoad(const std::string& id) {
        // Creates an Idle entry for an identifier not seen before.
        PlacementSlot& p = placements[id];
        if (p.state == LoadState::Loading || p.state == LoadState::Loaded) return;
        p.state = LoadState::Loading;
        p.loadLeft = Delay();
    }
    void OpenOverlay(bool rewarded, std::string source) {
        // Interstitials and rewarded ads share one rotation through the four texts; the fifth ad
        // shown starts again with the first.
        const HouseCopy& copy = kCopies[static_cast<std::size_t>(shownCount++) % kCopies.size()];
        Open o;
        o.view.rewarded = rewarded;
        o.view.source = std::move(source);
        o.view.headline = copy.headline;
        o.view.body = copy.body;
        o.view.length =
            rewarded ? net.settings_.rewardedSeconds : net.settings_.interstitialSeconds;
        // Rewarded ads do not restart the pacing clock.
        if (!rewarded) sinceInterstitial = 0.0;
        open = std::move(o);
        // Has to follow the assignment to `open`, which it dereferences.
        UpdateButtons();
    }
    void UpdateButtons() {
        HouseAdOverlay& v = open->view;
        // A rewarded ad of 30 seconds can be skipped at 12 and closed from 30 on; an interstitial
        // offers neither button until its time is up. A length of 0 can be closed from the start.
        bool over = v.elapsed >= v.length;
        v.canClose = over;
        v.canSkip = v.rewarded && !over;
    }
    // A paced full-screen placement ad: answered as one watched and closed, as Close does.
    void ClosedAtOnce(const std::string& id) {
        // Listeners get the finish without a start. The caller has to set the placement to Idle
        // first, or the load that follows would see it as Loaded and do nothing.
        NotifyListeners(
            [id](PlacementListener& l) { l.OnPlacementFinished(id, ShowResult::Finished); });
        StartPlacementLoad(id);
    }
    // Close and FailOpen both require an open overlay; their callers check.
    void Close(bool watched);
    void FailOpen();
    // Every load still waiting, answered at once.
    bool ResolveAllPending(bool filled);
};

// Changes the state now and only queues the handler, so IsLoaded can already be true before
// OnAdLoaded has run.
void HouseAdNetwork::Impl::ResolveUnit(const std::shared_ptr<UnitSlot>& slot, bool filled) {
    slot->state = filled ? LoadState::Loaded : LoadState::Failed;
    auto loaded = [](auto& ad) {
        // Calls a copy of the handler, so one that replaces itself or destroys its ad does not
        // pull the running function away.
        if (auto fn = ad.OnAdLoaded) fn();
    };
    auto failed = [](auto& ad) {
        if (auto fn = ad.OnAdFailedToLoad) fn("No fill: no house ad for this unit right now");
    };
    // Picks the class that Notify casts the slot's untyped pointer to, so each case has to name
    // the class created for that kind.
    switch (slot->kind) {
        case Kind::Banner:
            if (filled)
                Notify<BannerView>(slot, loaded);
            else
                Notify<BannerView>(slot, failed);
            break;
        case Kind::Interstitial:
            if (filled)
                Notify<InterstitialAd>(slot, loaded);
            else
                Notify<InterstitialAd>(slot, failed);
            break;
        case Kind::Rewarded:
            if (filled)
                Notify<RewardedAd>(slot, loaded);
            else
                Notify<RewardedAd>(slot, failed);
            break;
    }
}

void HouseAdNetwork::Impl::ResolvePlacement(const std::string& id, PlacementSlot& p, bool filled) {
    p.state = filled ? LoadState::Loaded : LoadState::Failed;
    if (filled)
        NotifyListeners([id](PlacementListener& l) { l.OnPlacementReady(id); });
    else
        NotifyListeners([id](PlacementListener& l) {
            l.OnPlacementError("No fill: placement " + id + " has no ad right now");
        });
}

void HouseAdNetwork::Impl::ResolveBanner(bool filled) {
    banner.state = filled ? LoadState::Loaded : LoadState::Failed;
    // A filled banner is not announced; it shows through IsReady and VisibleBanners. Only a
    // failure reaches the listeners.
    if (!filled) {
        // Copied, because another banner may be asked for before the message is delivered.
        std::string id = banner.id;
        NotifyListeners([id](PlacementListener& l) {
            l.OnPlacementError("No fill: banner placement " + id + " has no ad right now");
        });
    }
}

void HouseAdNetwork::Impl::Close(bool watched) {
    // The overlay is taken out and cleared before anything is queued, so handlers find the network
    // free to show another ad.
    Open o = std::move(*open);
    open.reset();
    if (o.unit) {
        if (o.unit->kind == Kind::Rewarded) {
            // The reward is queued before the close, so an owner that reacts to OnAdClosed already
            // knows whether it was earned. A skipped video sends only the close.
            if (watched)
                Notify<RewardedAd>(o.unit, [](RewardedAd& ad) {
                    if (auto fn = ad.OnUserEarnedReward) fn(AdReward{});
                });
            Notify<RewardedAd>(o.unit, [](RewardedAd& ad) {
                if (auto fn = ad.OnAdClosed) fn();
            });
        } else {
            Notify<InterstitialAd>(o.unit, [](InterstitialAd& ad) {
                if (auto fn = ad.OnAdClosed) fn();
            });
        }
        return;
    }
    ShowResult result = watched ? ShowResult::Finished : ShowResult::Skipped;
    std::string id = o.placement;
    NotifyListeners([id, result](PlacementListener& l) { l.OnPlacementFinished(id, result); });
    StartPlacementLoad(id);  // a placement loads its next ad by itself
}

// Ends the overlay as a playback failure. A rewarded unit gets OnAdFailedToShow and no close, an
// interstitial just gets OnAdClosed, and a placement finishes as Failed and loads its next ad.
void HouseAdNetwork::Impl::FailOpen() {
    Open o = std::move(*open);
    open.reset();
    if (o.unit) {
        if (o.unit->kind == Kind::Rewarded)
            Notify<RewardedAd>(o.unit, [](RewardedAd& ad) {
                if (auto fn = ad.OnAdFailedToShow) fn("The video could not be played");
            });
        else
            Notify<InterstitialAd>(o.unit, [](InterstitialAd& ad) {
                if (auto fn = ad.OnAdClosed) fn();
            });
        return;
    }
    std::string id = o.placement;
    NotifyListeners([id](PlacementListener& l) { l.OnPlacementFinished(id, ShowResult::Failed); });
    StartPlacementLoad(id);
}

// Returns false when nothing was waiting. Resolving only queues calls, so the unit list and the
// map do not change while they are walked; loads that handlers start come later.
bool HouseAdNetwork::Impl::ResolveAllPending(bool filled) {
    bool any = false;
    for (auto& w : units)
        if (auto s = w.lock(); s && s->ad && s->state == LoadState::Loading) {
            ResolveUnit(s, filled);
            any = true;
        }
    for (auto& [id, p] : placements)
        if (p.state == LoadState::Loading) {
            ResolvePlacement(id, p, filled);
            any = true;
        }
    if (banner.state == LoadState::Loading) {
        ResolveBanner(filled);
        any = true;
    }
    return any;
}

// ---- the ad objects the owners hold ----
namespace {

template <class Base>
class HouseUnitAd : public Base {
  public:
    HouseUnitAd(std::weak_ptr<HouseAdNetwork::Impl> net, std::shared_ptr<UnitSlot> slot)
        : net_(std::move(net)), slot_(std::move(slot)) {
        // The conversion to Base* matters: Notify casts the void pointer back to that same class,
        // and a pointer to the derived object need not have the same value.
        slot_->ad = static_cast<Base*>(this);
    }
    // The slot may live on in the open overlay; clearing the pointer makes its remaining
    // notifications drop.
    ~HouseUnitAd() override { slot_->ad = nullptr; }
    void LoadAd(const AdRequest&) override {
        if (auto n = net_.lock()) n->StartLoad(slot_);
    }

  protected:
    std::weak_ptr<HouseAdNetwork::Impl> net_;
    std::shared_ptr<UnitSlot> slot_;
};

class HouseBanner final : public HouseUnitAd<BannerView> {
  public:
    using HouseUnitAd::HouseUnitAd;
    // May be called before the load is done: the wish is kept, and VisibleBanners lists the strip
    // once the state is Loaded.
    void Show() override { slot_->shown = true; }
    void Hide() override { slot_->shown = false; }
};

class HouseInterstitial final : public HouseUnitAd<InterstitialAd> {
  public:
    using HouseUnitAd::HouseUnitAd;
    bool IsLoaded() const override { return slot_->state == LoadState::Loaded; }
    void Show() override {
        auto n = net_.lock();
        // Not being able to show is silent here, whereas a rewarded ad reports it through
        // OnAdFailedToShow.
        if (!n || n->open || slot_->state != LoadState::Loaded) return;
        // The ad is used up even if pacing keeps it off the screen, so the owner has to load
        // again. A paced show still queues OnAdClosed, which lets code waiting for the close carry
        // on.
        slot_->state = LoadState::Idle;
        if (n->Paced()) {
            n->Notify<InterstitialAd>(slot_, [](InterstitialAd& ad) {
                if (auto fn = ad.OnAdClosed) fn();
            });
            return;
        }
        n->OpenOverlay(false, slot_->unit);
        n->open->unit = slot_;
    }
};

class HouseRewarded final : public HouseUnitAd<RewardedAd> {
  public:
    using HouseUnitAd::HouseUnitAd;
    bool IsLoaded() const override { return slot_->state == LoadState::Loaded; }
    void Show() override {
        auto n = net_.lock();
        if (!n) return;
        if (n->open || slot_->state != LoadState::Loaded) {
            // Whether an ad is open is captured now, because it may have closed by the time the
            // handler runs. If the ad is also not loaded, the open one is given as the reason.
            n->Notify<RewardedAd>(slot_, [open = n->open.has_value()](RewardedAd& ad) {
                if (auto fn = ad.OnAdFailedToShow)
                    fn(open ? "Another ad is open" : "The rewarded ad is not loaded");
            });
            return;
        }
        slot_->state = LoadState::Idle;
        n->OpenOverlay(true, slot_->unit);
        n->open->unit = slot_;
    }
};

}  // namespace

// ---- the network ----

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings, std::uint64_t seed) : settings_(settings) {
    // Impl keeps a reference to this object, so the network has to stay at one address for its
    // lifetime.
    impl_ = std::make_shared<Impl>(*this, seed);
}

HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::Tick(double dt) {
    Impl& m = *impl_;
    // In scripted mode, or with no time passed, all countdowns stand still and only the clean-up
    // below runs; Answer then settles loads and shows.
    if (!scripted_ && dt > 0.0) {
        for (std::size_t i = 0; i < m.units.size(); ++i) {
            auto s = m.units[i].lock();
            if (!s || s->state != LoadState::Loading) continue;
            // A delay of 0.5 seconds with ticks of 0.2 resolves on the third tick. A delay of 0
            // also waits for the next tick, so a load does not finish inside the call that asked
            // for it.
            if ((s->loadLeft -= dt) <= 0.0) m.ResolveUnit(s, m.Fills());
        }
        for (auto& [id, p] : m.placements)
            if (p.state == LoadState::Loading && (p.loadLeft -= dt) <= 0.0)
                m.ResolvePlacement(id, p, m.Fills());
        if (m.banner.state == LoadState::Loading && (m.banner.loadLeft -= dt) <= 0.0)
            m.ResolveBanner(m.Fills());
        // The clock starts with the first interstitial; before that it stays negative.
        if (m.sinceInterstitial >= 0.0) m.sinceInterstitial += dt;
        if (m.open) {
            // Reaching the full length only enables the close button; the overlay stays until it
            // is pressed.
            m.open->view.elapsed += dt;
            m.UpdateButtons();
        }
    }
    // Slots whose owners dropped them.
    std::erase_if(m.units, [](const std::weak_ptr<UnitSlot>& w) {
        auto s = w.lock();
        return !s || !s->ad;
    });
}

void HouseAdNetwork::Deliver() {
    std::vector<std::function<void()>> now;
    // Swapping first lets handlers queue more calls without disturbing this loop. Those calls wait
    // for the next Deliver, so a handler that triggers another notification cannot loop here
    // without end.
    now.swap(impl_->queue);
    for (auto& call : now) call();
}

const HouseAdOverlay* HouseAdNetwork::overlay() const {
    // The pointer leads into the open ad and is good only until that ad ends, so it should be
    // fetched anew rather than kept.
    return impl_->open ? &impl_->open->view : nullptr;
}

std::vector<HouseBannerStrip> HouseAdNetwork::VisibleBanners() const {
    std::vector<HouseBannerStrip> out;
    // Texts go by position among the visible banners, so hiding one can change the text of those
    // after it.
    std::size_t n = 0;
    for (auto& w : impl_->units)
        if (auto s = w.lock();
            s && s->ad && s->kind == Kind::Banner && s->shown && s->state == LoadState::Loaded)
            out.push_back({s->position, s->unit, kBannerTexts[n++ % kBannerTexts.size()]});
    if (impl_->banner.shown && impl_->banner.state == LoadState::Loaded)
        out.push_back(
            {impl_->banner.position, impl_->banner.id, kBannerTexts[n++ % kBannerTexts.size()]});
    return out;
}

void HouseAdNetwork::PressClose() {
    // Pressing before the time is up does nothing. A close through this button counts as watched,
    // which earns a rewarded unit its reward.
    if (!impl_->open || !impl_->open->view.canClose) return;
    impl_->Close(true);
}

void HouseAdNetwork::PressSkip() {
    if (!impl_->open || !impl_->open->view.canSkip) return;
    impl_->Close(false);
}

std::string HouseAdNetwork::Answer(std::string_view answer) {
    Impl& m = *impl_;
    std::string error;
    // "failed" has two uses: with an ad open it ends that ad as unplayable, otherwise it fails the
    // waiting loads. "loaded" fills the waiting loads even while an ad is open.
    if (answer == "loaded" || (answer == "failed" && !m.open)) {
        if (!m.ResolveAllPending(answer == "loaded")) error = "no ad is loading";
    } else if (answer == "failed") {
        m.FailOpen();
    } else if (answer == "closed" || answer == "skipped" || answer == "earned" ||
               answer == "finished") {
        if (!m.open) {
            error = "no ad is open";
        } else {
            // A rewarded ad that is merely "closed" counts as not watched, while an interstitial
            // counts as watched. The button rules are not consulted, so a script may end an ad
            // before its time.
            bool watched = answer == "earned" || answer == "finished" ||
                           (answer == "closed" && !m.open->view.rewarded);
            m.Close(watched);
        }
    } else {
        return "expected loaded, failed, closed, earned, skipped or finished";
    }
    // Handlers run before the answer returns, so a script sees their effects at once. An unknown
    // answer has already returned and leaves the queue alone.
    Deliver();
    return error;
}

AdCallbackHandle HouseAdNetwork::Initialize(InitComplete done) {
    // The returned handle becomes the sole owner of this token. A caller that drops it before
    // delivery does not get the callback.
    auto alive = std::make_shared<int>(0);
    impl_->queue.push_back([weak = std::weak_ptr<int>(alive), done] {
        if (weak.expired() || !done) return;
        done({{"house", AdapterStatus::State::Ready, "offline house ads"}});
    });
    return AdCallbackHandle(alive);
}

// `kind` has to be the integer value of a Kind. The list keeps only a weak reference, so the slot
// lives through the pointer returned here.
std::shared_ptr<UnitSlot> HouseAdNetwork::NewSlot(int kind, const std::string& unitId,
                                                  AdPosition position) {
    auto slot = std::make_shared<UnitSlot>();
    slot->kind = static_cast<Kind>(kind);
    slot->unit = unitId;
    slot->position = position;
    impl_->units.push_back(slot);
    return slot;
}

std::unique_ptr<BannerView> HouseAdNetwork::CreateBanner(const std::string& unitId, AdSize,
                                                         AdPosition position) {
    return std::make_unique<HouseBanner>(impl_,
                                         NewSlot(static_cast<int>(Kind::Banner), unitId, position));
}

// The position is just a filler value; it is read for banners alone.
std::unique_ptr<InterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_unique<HouseInterstitial>(
        impl_, NewSlot(static_cast<int>(Kind::Interstitial), unitId, AdPosition::Center));
}

std::unique_ptr<RewardedAd> HouseAdNetwork::CreateRewarded(const std::string& unitId) {
    return std::make_unique<HouseRewarded>(
        impl_, NewSlot(static_cast<int>(Kind::Rewarded), unitId, AdPosition::Center));
}

ListenerRegistration HouseAdNetwork::AddListener(PlacementListener& listener) {
    auto& list = impl_->listeners;
    // Adding the same listener twice keeps one entry, and the end of either registration removes
    // it.
    if (std::find(list->begin(), list->end(), &listener) == list->end()) list->push_back(&listener);
    return ListenerRegistration([weak = std::weak_ptr(list), p = &listener] {
        if (auto l = weak.lock()) std::erase(*l, p);
    });
}

// Both arguments are ignored. Load reports an error until this has been called, and the default
// placement starts loading without being asked for.
void HouseAdNetwork::Initialize(const std::string&, bool) {
    placementsStarted_ = true;
    impl_->StartPlacementLoad(kDefaultPlacement);
}

void HouseAdNetwork::Load(const std::string& placementId) {
    if (!placementsStarted_) {
        impl_->NotifyListeners([](PlacementListener& l) {
            l.OnPlacementError("The placement network is not initialised");
        });
        return;
    }
    impl_->StartPlacementLoad(placementId);
}

// An identifier counts as ready through the placement banner or through a full-screen placement.
bool HouseAdNetwork::IsReady(const std::string& placementId) const {
    if (impl_->banner.id == placementId && impl_->banner.state == LoadState::Loaded) return true;
    auto it = impl_->placements.find(placementId);
    return it != impl_->placements.end() && it->second.state == LoadState::Loaded;
}

void HouseAdNetwork::Show() {
    // A refused show is reported as an error here, while the overload with an identifier reports a
    // finish with Failed.
    if (impl_->open || !IsReady(kDefaultPlacement)) {
        impl_->NotifyListeners(
            [](PlacementListener& l) { l.OnPlacementError("The default placement is not ready"); });
        return;
    }
    // Set before either way out, because the reload after the ad skips a placement that is still
    // Loaded.
    impl_->placements[kDefaultPlacement].state = LoadState::Idle;
    if (impl_->Paced()) return impl_->ClosedAtOnce(kDefaultPlacement);
    impl_->OpenOverlay(false, kDefaultPlacement);
    impl_->open->placement = kDefaultPlacement;
    std::string id = kDefaultPlacement;
    impl_->NotifyListeners([id](PlacementListener& l) { l.OnPlacementStarted(id); });
}

void HouseAdNetwork::Show(const std::string& placementId) {
    if (impl_->open || !IsReady(placementId)) {
        impl_->NotifyListeners([placementId](PlacementListener& l) {
            l.OnPlacementFinished(placementId, ShowResult::Failed);
        });
        return;
    }
    impl_->placements[placementId].state = LoadState::Idle;
    // Only the default placement is an interstitial and subject to pacing; any other identifier
    // opens as a rewarded video that can be skipped.
    if (placementId == kDefaultPlacement && impl_->Paced()) return impl_->ClosedAtOnce(placementId);
    impl_->OpenOverlay(placementId != kDefaultPlacement, placementId);
    impl_->open->placement = placementId;
    impl_->NotifyListeners(
        [placementId](PlacementListener& l) { l.OnPlacementStarted(placementId); });
}

// There is one placement banner, so a new identifier replaces the old one and starts its own
// countdown. Asking again for one that is loading or loaded changes nothing.
void HouseAdNetwork::LoadBanner(const std::string& placementId) {
    auto& b = impl_->banner;
    if (b.id == placementId && (b.state == LoadState::Loading || b.state == LoadState::Loaded))
        return;
    b.id = placementId;
    b.state = LoadState::Loading;
    b.loadLeft = impl_->Delay();
}

void HouseAdNetwork::SetBannerPosition(AdPosition position) { impl_->banner.position = position; }

void HouseAdNetwork::ShowBanner(const std::string& placementId) {
    auto& b = impl_->banner;
    // A banner that failed or was not yet loaded is requested again. The visible flag is set at
    // once, and the strip appears when the load fills.
    if (b.id != placementId || b.state == LoadState::Failed || b.state == LoadState::Idle)
        LoadBanner(placementId);
    b.shown = true;
}

// The loaded ad is kept, so showing the same banner again needs no new load.
void HouseAdNetwork::HideBanner() { impl_->banner.shown = false; }

}  // namespace dustrun
