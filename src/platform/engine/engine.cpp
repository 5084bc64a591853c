#include "platform/engine/engine.h"

#include <filesystem>

#include "platform/ads/ad_services.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/data_error.h"
#include "platform/core/kept_heap.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/save/save_store.h"
#include "platform/system/url_opener.h"

namespace dustrun {
namespace {

// The mixer is shared with the audio thread, so the audio engine never lives in a kept heap: a
// copy put back under a playing device would tear what it reads. It keeps no scene state that
// the simulation reads back.
std::unique_ptr<AudioEngine> MakeAudioEngine() {
    KeptHeap::Outside outside;
    return std::make_unique<AudioEngine>();
}

}  // namespace

Engine::Engine(const EngineConfig& config)
    : EngineCore(*this, config.assets, config.seed),
      save_(std::make_unique<SaveStore>(config.saveFolder)),
      audio_(MakeAudioEngine()),
      headless_(config.headless),
      seed_(config.seed),
      urls_(std::make_unique<UrlOpener>()) {}

Engine::~Engine() {
    // The scene goes first: its components' OnDestroy may still use input or the save store.
    scenes().Unload();
}

AdServices& Engine::ads() {
    if (!ads_) {
        // Without the settings file (tests on their own assets) the defaults serve.
        constexpr const char* kFile = "config/ads.json";
        AdConfig config;
        std::error_code ec;
        if (std::filesystem::exists(assets().root() / kFile, ec)) {
            try {
                config = ReadAdConfig(assets().File(kFile));
            } catch (DataError& e) {
                throw e.InFile((assets().root() / kFile).string());
            }
        }
        ads_ = std::make_unique<AdServices>(config, seed_);
    }
    return *ads_;
}

void Engine::Tick(float realDt) {
    // Ad notifications arrive between frames, on this thread.
    FrameWork& work = frameWork();
    work.Reset();
    if (ads_) ads_->Tick(realDt);
    urls_->Poll();  // the browser's verdict on the store page, likewise
    scenes().Tick(realDt);
    WorkTimer audio(work, work.audioSeconds);
    audio_->EndFrame(scenes().current(), realDt);
    input_.EndFrame();
}

}  // namespace dustrun
