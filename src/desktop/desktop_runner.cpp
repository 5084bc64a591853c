#include "desktop/desktop_runner.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>

#include "desktop/audio_output.h"
#include "desktop/browser_opener.h"
#include "desktop/browser_tilt.h"
#include "desktop/device_input.h"
#include "desktop/frame_overlay.h"
#include "desktop/gl_window.h"
#include "desktop/imgui_layer.h"
#include "desktop/pointer_input.h"
#include "desktop/replay_view.h"
#include "desktop/scene_renderer.h"
#include "desktop/screenshot.h"
#include "desktop/ui_renderer.h"
#include "desktop/window_settings.h"
#include "platform/ads/ad_services.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/beside.h"
#include "platform/core/data_error.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/system/url_opener.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"

namespace dustrun {
namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "dustrun: %s\n", message.c_str());
    return 1;
}

class DesktopLoop {
  public:
    DesktopLoop(Engine& engine, const DesktopOptions& options)
        : engine_(engine), options_(options), audio_(engine.audio().mixer()) {
        if (options.replay) replay_ = std::make_unique<ReplayView>(*options.replay);
        if (replay_ && options.replayOrbit) replay_->SetOrbit(engine, true);
    }
    ~DesktopLoop() {
        audio_.Stop();
        engine_.audio().SetDrive(AudioEngine::Drive::FrameClock);
    }

    int Run() {
        std::string error;
        bool fixedFrames = options_.frames > 0;
        settings_ = WindowSettings::Load(engine_.save(), options_.width, options_.height);
        if (!options_.rememberWindow) {
            settings_.width = options_.width;
            settings_.height = options_.height;
            settings_.fullscreen = false;
        }
        engine_.graphics().window = settings_.presentation;
        // Fixed-frame runs (screenshots, tests) never wait for the display.
        vsync_ = !fixedFrames && settings_.presentation.vsync;
        if (!window_.Open(settings_.width, settings_.height, vsync_, error)) return Fail(error);
        if (settings_.fullscreen && !window_.SetFullscreen(true, error))
            std::fprintf(stderr, "dustrun: cannot go fullscreen: %s\n", error.c_str());
        if (!imgui_.Init(window_.window(), window_.context())) return Fail("cannot start ImGui");
        ui_.LoadFonts();
#ifdef __EMSCRIPTEN__
        constexpr GlslDialect kDialect = GlslDialect::Es300;
#else
        constexpr GlslDialect kDialect = GlslDialect::Core330;
#endif
        if (!scene_.Init(kDialect, error)) return Fail(error);
        const bool parts = options_.stats && options_.stats->partTiming;
        scene_.SetPassTiming(parts);
        if (parts) options_.stats->parts.resize(4 + kPasses);
        if (options_.stats) options_.stats->log = std::make_unique<FrameLog>(LogPartNames());
        devices_.OpenPads();
        StartBrowserTilt(engine_.input());
        shown_ = engine_.scenes().current();
        // Fixed-frame runs (screenshots, tests) keep sound on the frame clock, as headless.
        if (!fixedFrames) {
            engine_.audio().SetDrive(AudioEngine::Drive::Device);
            audio_.Start();
        }
        // The store page goes to the system's browser, never through a shell.
        engine_.urls().SetLauncher([](const std::string& url) { return LaunchBrowser(url); });

        // A scene that has not run a frame yet places what it starts with (the level its cars)
        // in its first: it is built after that frame's step, else now.
        // At the quality it will be drawn at: another level builds other programs.
        HoldQuality();
        if (engine_.time().frameCount == 0)
            warmNext_ = true;
        else
            WarmUp();
        lastTick_ = SDL_GetPerformanceCounter();
        nextFrame_ = lastTick_;
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        // One frame; false once the loop is over, with the exit code in `result_`. A lambda of
        // its own so that the browser's animation frames can call it as the desktop loop does.
        step_ = [this, frequency, fixedFrames, error, frame = 0]() mutable -> bool {
            ++frame;
            Uint64 frameStart = SDL_GetPerformanceCounter();
            partStart_ = frameStart;
            BeginEntry();
            bool quit = PollEvents();
            Uint64 engineStart = SDL_GetPerformanceCounter();
            LogPart(kEvents, frameStart, engineStart);
            if (!quit) {
                Uint64 now = SDL_GetPerformanceCounter();
                float dt = static_cast<float>(static_cast<double>(now - lastTick_) / frequency);
                lastTick_ = now;
                // The engine caps a stall (breakpoint, window drag) so that it is not a leap.
                Navigate();
                const float frameSeconds = fixedFrames ? FrameClock::kFrameSeconds : dt;
                if (replay_)
                    replay_->Advance(Shown(), frameSeconds);
                else
                    engine_.Tick(frameSeconds);
                devices_.ApplyRumble(engine_.input());
                OpenAskedReplay();
                const Uint64 pumpStart = SDL_GetPerformanceCounter();
                audio_.Pump();
                LogPart(kAudio, pumpStart, SDL_GetPerformanceCounter());
                HoldQuality();
                NoticeSceneChange();
                if (options_.afterFrame && !options_.afterFrame()) quit = true;
                if (engine_.quitAsked()) quit = true;
            }
            LogEngine(engineStart);
            Part(0, "engine");
            bool done = quit || (fixedFrames && frame >= options_.frames);
            if (minimised_ && !done) {
                // Nothing to show: no drawing, no swap, and a rest instead of a busy loop.
                SDL_Delay(kMinimisedRestMs);
                return true;
            }
            if (sceneChanged_ && !done) {
                // The scene switched in this frame. Its components start (the level places its
                // cars) in its first frame, so the window goes on showing what it showed (the
                // loading panel) and the new scene is built and drawn after that frame's step.
                sceneChanged_ = false;
                warmNext_ = true;
                entry_.loading = true;
                Measure(frameStart, frame, frequency);
                lastTick_ = SDL_GetPerformanceCounter();
                return true;
            }
            const bool warmed = warmNext_ || sceneChanged_;
            if (warmed) {
                warmNext_ = false;
                WarmUp();
                entry_.loading = true;
            }
            Render();
            if (done) {
                RememberWindow();
                // A last frame that is not shown still counts: --frames 1 measures the first.
                glFinish();
                Measure(frameStart, frame, frequency);
                if (!options_.screenshotPath.empty()) {
                    int w = 0, h = 0;
                    window_.DrawableSize(w, h);
                    if (!SaveFramebufferPng(options_.screenshotPath, w, h, error)) {
                        result_ = Fail(error);
                        return false;
                    }
                }
                result_ = 0;
                return false;
            }
            if (options_.shotAfterDraw) {
                const std::string shot = options_.shotAfterDraw();
                int w = 0, h = 0;
                window_.DrawableSize(w, h);
                if (!shot.empty() && !SaveFramebufferPng(shot, w, h, error)) {
                    result_ = Fail(error);
                    return false;
                }
            }
            const Uint64 swapStart = SDL_GetPerformanceCounter();
            window_.Swap();
            Part(3 + kPasses, "swap");
            const Uint64 waitStart = SDL_GetPerformanceCounter();
            LogPart(kSwap, swapStart, waitStart);
            // The browser paces frames itself, and a wait there would stall the page.
            if (kHasThreads && !fixedFrames) {
                ApplyVsync();
                HoldFrameCap();
            }
            LogPart(kWait, waitStart, SDL_GetPerformanceCounter());
            Measure(frameStart, frame, frequency);
            // The next step counts from here after loading work: a new scene's first steps are
            // not the load's length, caught up in a burst of physics steps.
            if (warmed) lastTick_ = SDL_GetPerformanceCounter();
            return true;
        };
#ifdef __EMSCRIPTEN__
        // The browser calls a frame on each of its animation frames; this never returns.
        emscripten_set_main_loop_arg(
            [](void* self) {
                auto* loop = static_cast<DesktopLoop*>(self);
                try {
                    if (!loop->step_()) emscripten_cancel_main_loop();
                } catch (const DataError& e) {
                    Fail(e.Describe());
                    emscripten_cancel_main_loop();
                } catch (const std::exception& e) {
                    Fail(e.what());
                    emscripten_cancel_main_loop();
                }
            },
            this, 0, 1);
#endif
        while (step_()) {
        }
        return result_;
    }

  private:
    // A frame's time runs from its start to its start of the next, so it holds what the player
    // waits for: events, the engine, drawing, the swap and any wait for the frame-rate target.
    void Measure(Uint64 frameStart, int frame, double frequency) {
        double seconds = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        times_.Add(seconds);
        if (!options_.stats) return;
        options_.stats->frames.Add(seconds);
        if (frame == 1) options_.stats->firstFrame = SecondsSinceStart();
        entry_.seconds = static_cast<float>(seconds);
        options_.stats->log->Push(entry_);
    }

    static std::vector<std::string> LogPartNames() {
        std::vector<std::string> names = {"events", "physics", "scripts", "load",
                                          "audio",  "engine",  "cull",    "prepare"};
        for (int i = 0; i < kPasses; ++i)
            names.push_back(RenderPassName(static_cast<RenderPass>(i)));
        for (const char* n : {"interface", "swap", "wait"}) names.push_back(n);
        return names;
    }
    bool Logging() const { return options_.stats && options_.stats->log; }
    void BeginEntry() {
        if (!Logging()) return;
        entry_ = FrameEntry{};
        entry_.at = SecondsSinceStart();
        Scene* scene = Shown().scenes().current();
        entry_.sceneTime = scene ? scene->time().time : 0.0;
        Shown().frameWork().measure = true;
    }
    void LogSeconds(int part, double seconds) {
        if (Logging()) entry_.parts[static_cast<std::size_t>(part)] += static_cast<float>(seconds);
    }
    void LogPart(int part, Uint64 from, Uint64 to) {
        LogSeconds(part, static_cast<double>(to - from) /
                             static_cast<double>(SDL_GetPerformanceFrequency()));
    }
    // The engine's share, split by what it measured itself; the rest (ads, input, the game's
    // navigation, replays) is "engine".
    void LogEngine(Uint64 engineStart) {
        if (!Logging()) return;
        const FrameWork& w = Shown().frameWork();
        const double total = static_cast<double>(SDL_GetPerformanceCounter() - engineStart) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        const double pump = entry_.parts[kAudio];
        LogSeconds(kPhysics, w.physicsSeconds);
        LogSeconds(kScripts, w.scriptSeconds);
        LogSeconds(kLoad, w.loadSeconds);
        LogSeconds(kAudio, w.audioSeconds);
        entry_.steps = w.physicsSteps;
        LogSeconds(kEngine, std::max(0.0, total - pump - w.physicsSeconds - w.scriptSeconds -
                                              w.loadSeconds - w.audioSeconds));
    }

    static constexpr int kPasses = static_cast<int>(RenderPass::Count);

    // The frame log's parts, in the order of its names.
    enum LogPart {
        kEvents,
        kPhysics,
        kScripts,
        kLoad,
        kAudio,
        kEngine,
        kCull,
        kPrepare,
        kFirstPass
    };
    static constexpr int kInterface = kFirstPass + kPasses, kSwap = kInterface + 1,
                         kWait = kSwap + 1;

    // What a scene's first draws build (its programs and the driver's code for them, the
    // ground's layers, terrain and roads, the font atlas, the first blit to the window) is
    // built here, unseen and finished, so that the first frame shown is an ordinary one and the
    // load holds the wait. Two draws: the scene's first goes through a copy pass, later ones
    // are blitted.
    void WarmUp() {
        sceneChanged_ = false;
        if (minimised_) return;
        warming_ = true;
        const Uint64 start = SDL_GetPerformanceCounter();
        SDL_PumpEvents();
        for (int i = 0; i < 2; ++i) Render();
        glFinish();
        warming_ = false;
        if (options_.stats)
            options_.stats->warmUp += static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                      static_cast<double>(SDL_GetPerformanceFrequency());
    }

    // With part timing: finishes what GL has been given and books the time since the last part.
    void Part(int index, const char* name) {
        if (!options_.stats || !options_.stats->partTiming || warming_) return;
        glFinish();
        Uint64 now = SDL_GetPerformanceCounter();
        auto& parts = options_.stats->parts;
        parts[static_cast<std::size_t>(index)].first = name;
        parts[static_cast<std::size_t>(index)].second +=
            static_cast<double>(now - partStart_) /
            static_cast<double>(SDL_GetPerformanceFrequency());
        partStart_ = now;
    }

    void HoldQuality() {
        QualitySettings& q = Shown().graphics().quality;
        if (options_.quality >= 0 && q.GetQualityLevel() != options_.quality)
            q.SetQualityLevel(options_.quality);
    }

    // Applies this frame's events; true when the player asked to quit.
    bool PollEvents() {
        bool quit = false;
        int w = 0, h = 0;
        window_.Size(w, h);
        engine_.screenWidth = Shown().screenWidth = w;
        engine_.screenHeight = Shown().screenHeight = h;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            imgui_.ProcessEvent(e);
            if (replay_) {
                // The run plays what was recorded: no live input reaches it.
                if (e.type == SDL_QUIT) quit = true;
                if (WindowTakes(e) || replay_->Handle(e, Shown())) continue;
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat)
                    quit = LeaveReplay() || quit;
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat)
                    overlay_ = !overlay_;
                continue;
            }
            if (AdTakes(e, w, h)) continue;
            if (e.type == SDL_QUIT) quit = true;
            if (WindowTakes(e)) continue;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat)
                overlay_ = !overlay_;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE &&
                !engine_.input().escapeClaimed)
                quit = true;
            devices_.Handle(e, engine_.input());
            if (pointers_.Handle(e, engine_.scenes().current(), w, h))
                ++engine_.input().pointerEvents;
            NoticeSceneChange();
        }
        engine_.input().windowAway = !focused_ || minimised_;
        // Mouse look asks for the pointer locked and hidden; motion then arrives as axes.
        const bool lock = engine_.input().pointerLocked;
        if (lock != pointerLocked_) {
            SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
            pointerLocked_ = lock;
        }
        return quit;
    }

    // The window's own keys and state: true when the event was the fullscreen key, which
    // nothing else may see (Alt+Enter must not press a button too).
    bool WindowTakes(const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 ||
             (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            ToggleFullscreen();
            return true;
        }
        if (e.type != SDL_WINDOWEVENT) return false;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimised_ = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                // The windowed size is what comes back next time, not the fullscreen one.
                Uint32 flags = SDL_GetWindowFlags(window_.window());
                if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) &&
                    e.window.data1 >= WindowSettings::kMinSize &&
                    e.window.data2 >= WindowSettings::kMinSize) {
                    settings_.width = e.window.data1;
                    settings_.height = e.window.data2;
                }
                break;
            }
            default:
                break;
        }
        return false;
    }

    void ToggleFullscreen() {
        std::string error;
        const bool on = !window_.fullscreen();
        if (!window_.SetFullscreen(on, error)) {
            std::fprintf(stderr, "dustrun: cannot switch fullscreen: %s\n", error.c_str());
            return;
        }
        settings_.fullscreen = on;
        if (options_.rememberWindow) settings_.SaveFullscreen(engine_.save());
    }

    void ApplyVsync() {
        const bool want = engine_.graphics().window.vsync;
        if (want == vsync_) return;
        window_.SetSwapInterval(want ? 1 : 0);
        vsync_ = want;
    }

    // Holds to the frame cap (the player's, else the game's target; vsync or not) against a
    // deadline per frame, so a frame that ran late does not shorten the wait of the next.
    void HoldFrameCap() {
        const WindowPreferences& w = engine_.graphics().window;
        const int cap = w.frameCap >= 0 ? w.frameCap : engine_.targetFrameRate;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (cap <= 0) {
            nextFrame_ = now;
            return;
        }
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        nextFrame_ += frequency / static_cast<Uint64>(cap);
        if (nextFrame_ < now) nextFrame_ = now;  // late: no burst of short frames to catch up
        // Sleep most of the wait and spin the rest: a sleep may overshoot by a millisecond.
        const Uint64 margin = frequency / 500;
        if (nextFrame_ > now + margin)
            SDL_Delay(static_cast<Uint32>((nextFrame_ - now - margin) * 1000 / frequency));
        while (SDL_GetPerformanceCounter() < nextFrame_) {
        }
    }

    void RememberWindow() {
        if (!options_.rememberWindow) return;
        settings_.SaveSize(engine_.save());
        settings_.SaveFullscreen(engine_.save());
    }

    // The game asked to watch a run (the end panel's "Replay", the menu's replays).
    void OpenAskedReplay() {
        if (engine_.watchReplay.empty()) return;
        const std::string file = std::move(engine_.watchReplay);
        engine_.watchReplay.clear();
        if (replay_ || !options_.openReplay) return;
        std::string error;
        ReplaySession* session = options_.openReplay(file, error);
        if (!session) {
            std::fprintf(stderr, "dustrun: cannot play %s: %s\n", file.c_str(), error.c_str());
            return;
        }
        replay_ = std::make_unique<ReplayView>(*session);
        played_ = session->OwnEngine();
        asked_ = true;
        NoticeSceneChange();
    }

    // Escape in a replay: back to the game when the game asked for it; true: quit the window.
    bool LeaveReplay() {
        if (!asked_) return true;
        replay_.reset();
        played_ = nullptr;
        asked_ = false;
        if (options_.closeReplay) options_.closeReplay();
        NoticeSceneChange();
        return false;
    }

    void NoticeSceneChange() {
        if (Shown().scenes().current() == shown_) return;
        shown_ = Shown().scenes().current();
        sceneChanged_ = true;
        engine_.input().escapeClaimed = false;  // the new scene claims it again if it wants it
        pointers_.Forget();
        focus_.Forget();
    }

    // An open full-screen ad takes every press and the keys; its buttons close or skip it.
    bool AdTakes(const SDL_Event& e, int w, int h) {
        HouseAdNetwork& ads = engine_.ads().house();
        if (!ads.overlay()) return false;
        // Escape and the pad's B leave it too, as they leave every view.
        bool press =
            (e.type == SDL_KEYDOWN &&
             (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_SPACE ||
              e.key.keysym.sym == SDLK_ESCAPE)) ||
            (e.type == SDL_CONTROLLERBUTTONDOWN && (e.cbutton.button == SDL_CONTROLLER_BUTTON_A ||
                                                    e.cbutton.button == SDL_CONTROLLER_BUTTON_B));
        if (press) {
            if (ads.overlay()->canClose)
                ads.PressClose();
            else
                ads.PressSkip();
            return true;
        }
        Vec2 p(-1.0f);
        if (e.type == SDL_MOUSEBUTTONUP && e.button.which != SDL_TOUCH_MOUSEID)
            p = Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        else if (e.type == SDL_FINGERUP && e.tfinger.touchId != SDL_MOUSE_TOUCHID)
            p = Vec2(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
        if (p.x >= 0.0f) {
            AdOverlayButtons b = AdOverlayLayout(w, h);
            if (b.close.Contains(p)) ads.PressClose();
            if (b.skip.Contains(p)) ads.PressSkip();
        }
        return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
               e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION ||
               e.type == SDL_KEYDOWN || e.type == SDL_CONTROLLERBUTTONDOWN;
    }

    void Navigate() {
        Scene* scene = Shown().scenes().current();
        if (pointers_.TakePressed()) focus_.PointerUsed();
        if (!scene || Shown().ads().house().overlay()) return;
        int w = 0, h = 0;
        window_.Size(w, h);
        focus_.Update(LayoutUi(*scene, w, h), engine_.input());
    }

    void Render() {
        int w = 0, h = 0, pw = 0, ph = 0;
        window_.Size(w, h);
        window_.DrawableSize(pw, ph);
        Scene* scene = Shown().scenes().current();
        const Uint64 sceneStart = SDL_GetPerformanceCounter();
        scene_.Draw(scene, pw, ph, Shown().graphics());
        if (Logging()) {
            const RenderStats& r = scene_.stats();
            double passes = 0.0;
            for (int i = 0; i < kPasses; ++i) {
                LogSeconds(kFirstPass + i, r.passSeconds[static_cast<std::size_t>(i)]);
                passes += r.passSeconds[static_cast<std::size_t>(i)];
            }
            const double whole = static_cast<double>(SDL_GetPerformanceCounter() - sceneStart) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            LogSeconds(kCull, r.cullSeconds);
            entry_.firstUses += r.firstUses;
            LogSeconds(kPrepare, std::max(0.0, whole - passes - r.cullSeconds));
        }
        const Uint64 interfaceStart = SDL_GetPerformanceCounter();
        if (options_.stats && options_.stats->partTiming) {
            // The scene's parts, timed inside it; the CPU's share before the first is culling.
            const RenderStats& r = scene_.stats();
            Part(1, "scene");
            auto& parts = options_.stats->parts;
            double passes = 0.0;
            for (int i = 0; i < kPasses; ++i) {
                parts[static_cast<std::size_t>(2 + i)].first =
                    RenderPassName(static_cast<RenderPass>(i));
                parts[static_cast<std::size_t>(2 + i)].second +=
                    r.passSeconds[static_cast<std::size_t>(i)];
                passes += r.passSeconds[static_cast<std::size_t>(i)];
            }
            parts[1].first = "cull";
            parts[1].second -= passes;
        }
        ui_.FontsReady();
        imgui_.BeginFrame();
        const HouseAdNetwork& ads = Shown().ads().house();
        if (scene) {
            std::vector<UiElement> layout = LayoutUi(*scene, w, h);
            ui_.Draw(layout, pointers_.Hovered(layout), &focus_, &ads, w, h);
        } else {
            ui_.DrawBanners(ads, w, h);
        }
        ui_.DrawOpenAd(ads, w, h, pointers_.mouse());
        if (replay_) ui_.DrawReplayStrip(replay_->Strip(), w, h);
        if (overlay_) DrawFrameOverlay(times_, scene_.stats());
        imgui_.EndFrame();
        Part(2 + kPasses, "interface");
        LogPart(kInterface, interfaceStart, SDL_GetPerformanceCounter());
    }

    Engine& engine_;
    Engine* played_ = nullptr;  // a replay the game asked for plays on its own engine
    // The engine whose scene is shown and run: the game's, or the asked replay's.
    Engine& Shown() { return played_ ? *played_ : engine_; }
#ifdef __EMSCRIPTEN__
    const DesktopOptions options_;  // the caller's frame is gone once the browser drives frames
#else
    const DesktopOptions& options_;
#endif
    std::function<bool()> step_;
    int result_ = 0;
    GlWindow window_;  // first in, last out: the GL objects below need its context
    ImGuiLayer imgui_;
    UiRenderer ui_;
    SceneRenderer scene_;
    DeviceInput devices_;
    PointerInput pointers_;
    AudioOutput audio_;
    bool pointerLocked_ = false;  // what the window was last told
    bool overlay_ = false;        // the frame-time readout (F3)
    bool focused_ = true;         // window events since the start say it has the keyboard
    bool minimised_ = false;
    WindowSettings settings_;
    bool vsync_ = false;    // the swap interval the context has
    Uint64 nextFrame_ = 0;  // performance counter when the next frame may start, frame cap
    static constexpr Uint32 kMinimisedRestMs = 20;
    FrameTimes times_;  // the last second's, for the readout
    Uint64 partStart_ = 0;
    FrameEntry entry_;           // the frame being logged
    bool sceneChanged_ = false;  // a scene is shown that has not been warmed up
    bool warmNext_ = false;      // warm the shown scene up after the next frame's step
    bool warming_ = false;
    Uint64 lastTick_ = 0;  // performance counter when the engine last ticked
    UiFocus focus_;
    Scene* shown_ = nullptr;
    std::unique_ptr<ReplayView> replay_;
    bool asked_ = false;  // replay_ plays a run the game asked for (Escape goes back)
};

}  // namespace

int RunDesktop(Engine& engine, const DesktopOptions& options) {
    try {
#ifdef __EMSCRIPTEN__
        // Lives as long as the page: the browser keeps calling its frames after this returns.
        return (new DesktopLoop(engine, options))->Run();
#else
        DesktopLoop loop(engine, options);
        return loop.Run();
#endif
    } catch (const DataError& e) {
        return Fail(e.Describe());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

std::string DescribeFrameParts(const DesktopStats& stats) {
    const int frames = std::max(stats.frames.Summarise().frames, 1);
    std::string out;
    for (const auto& [name, seconds] : stats.parts) {
        if (name.empty()) continue;
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %.2f", out.empty() ? "" : ", ", name.c_str(),
                      seconds * 1e3 / frames);
        out += part;
    }
    return out + " ms a frame";
}

bool DesktopDisplayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) return false;
    bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    bool real =
        driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

}  // namespace dustrun
