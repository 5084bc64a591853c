#pragma once
// Everything a running game shares across scenes: the core's clocks, assets and scene manager,
// plus randomness, the local date-time, input, the save store and the audio engine. Components
// reach it through Component::engine(). It sits above core, so core never includes the services
// it composes.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/engine_core.h"
#include "platform/core/frame_clock.h"
#include "platform/core/math.h"
#include "platform/input/input_state.h"
#include "platform/render/graphics_settings.h"

namespace dustrun {

class AudioEngine;
class SaveStore;
class AdServices;
class UrlOpener;

struct EngineConfig {
    std::filesystem::path assets;
    std::filesystem::path saveFolder;
    std::uint64_t seed = 1;
    bool headless = true;
};

class Engine : public EngineCore {
  public:
    explicit Engine(const EngineConfig& config);
    ~Engine();

    LocalClock& localClock() { return localClock_; }
    InputState& input() { return input_; }
    SaveStore& save() { return *save_; }
    // Quality levels and the display's resolution scale (platform/render/graphics_settings.h).
    GraphicsSettings& graphics() { return graphics_; }
    AudioEngine& audio() { return *audio_; }
    bool headless() const { return headless_; }
    std::uint64_t seed() const { return seed_; }  // the seed the game's random sequence began with
    // The two ad-network clients, with the settings of config/ads.json (read on first use).
    AdServices& ads();
    // Opens web addresses (the store page) in the system browser.
    UrlOpener& urls() { return *urls_; }

    // Display size in pixels (the window's, or a fixed size when headless).
    int screenWidth = 1280;
    int screenHeight = 720;
    // Frames per second the window holds to; 0 or below leaves it to vsync.
    int targetFrameRate = FrameClock::kFrameRate;

    // The game asks the program to end (the menu's quit question); the window closes after the
    // frame in which it was asked.
    void Quit() { quitAsked_ = true; }
    bool quitAsked() const { return quitAsked_; }

    // A replay file the game asks the window to play (the end panel's "Replay", the menu's
    // replays); the window takes it and clears it. Headless nothing plays it.
    std::string watchReplay;

    // One frame of `realDt` real seconds on the current scene, then any scene switch.
    void Tick(float realDt);

  private:
    LocalClock localClock_;
    InputState input_;
    std::unique_ptr<SaveStore> save_;
    GraphicsSettings graphics_;
    std::unique_ptr<AudioEngine> audio_;
    bool headless_;
    std::uint64_t seed_;
    std::unique_ptr<AdServices> ads_;
    std::unique_ptr<UrlOpener> urls_;
    bool quitAsked_ = false;
};

}  // namespace dustrun
