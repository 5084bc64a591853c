#include "desktop/desktop_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "desktop/audio_output.h"
#include "desktop/device_input.h"
#include "desktop/gl_window.h"
#include "desktop/imgui_layer.h"
#include "desktop/pointer_input.h"
#include "desktop/scene_renderer.h"
#include "desktop/screenshot.h"
#include "desktop/ui_renderer.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/data_error.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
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
        : engine_(engine), options_(options), audio_(engine.audio().mixer()) {}
    ~DesktopLoop() {
        audio_.Stop();
        engine_.audio().SetDrive(AudioEngine::Drive::FrameClock);
    }

    int Run() {
        std::string error;
        bool fixedFrames = options_.frames > 0;
        if (!window_.Open(options_.width, options_.height, !fixedFrames, error)) return Fail(error);
        if (!imgui_.Init(window_.window(), window_.context())) return Fail("cannot start ImGui");
        ui_.LoadFonts();
        if (!scene_.Init(GlslDialect::Core330, error)) return Fail(error);
        devices_.OpenPads();
        shown_ = engine_.scenes().current();
        // Fixed-frame runs (screenshots, tests) keep sound on the frame clock, as headless.
        if (!fixedFrames) {
            engine_.audio().SetDrive(AudioEngine::Drive::Device);
            audio_.Start();
        }

        Uint64 last = SDL_GetPerformanceCounter();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        for (int frame = 1;; ++frame) {
            Uint64 frameStart = SDL_GetPerformanceCounter();
            bool quit = PollEvents();
            if (!quit) {
                Uint64 now = SDL_GetPerformanceCounter();
                float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
                last = now;
                // The engine caps a stall (breakpoint, window drag) so that it is not a leap.
                engine_.Tick(fixedFrames ? FrameClock::kFrameSeconds : dt);
                NoticeSceneChange();
                if (options_.afterFrame && !options_.afterFrame()) quit = true;
            }
            Render();
            bool done = quit || (fixedFrames && frame >= options_.frames);
            if (done) {
                if (!options_.screenshotPath.empty()) {
                    int w = 0, h = 0;
                    window_.DrawableSize(w, h);
                    if (!SaveFramebufferPng(options_.screenshotPath, w, h, error))
                        return Fail(error);
                }
                return 0;
            }
            window_.Swap();
            // Without vsync (or with a lower target) hold to the game's frame rate.
            if (!fixedFrames && engine_.targetFrameRate > 0) {
                double spent =
                    static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
                double budget = 1.0 / engine_.targetFrameRate;
                if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
            }
        }
    }

  private:
    // Applies this frame's events; true when the player asked to quit.
    bool PollEvents() {
        bool quit = false;
        int w = 0, h = 0;
        window_.Size(w, h);
        engine_.screenWidth = w;
        engine_.screenHeight = h;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            imgui_.ProcessEvent(e);
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE &&
                !engine_.input().escapeClaimed)
                quit = true;
            devices_.Handle(e, engine_.input());
            if (pointers_.Handle(e, engine_.scenes().current(), w, h))
                ++engine_.input().pointerEvents;
            NoticeSceneChange();
        }
        // Mouse look asks for the pointer locked and hidden; motion then arrives as axes.
        const bool lock = engine_.input().pointerLocked;
        if (lock != pointerLocked_) {
            SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
            pointerLocked_ = lock;
        }
        return quit;
    }

    void NoticeSceneChange() {
        if (engine_.scenes().current() == shown_) return;
        shown_ = engine_.scenes().current();
        pointers_.Forget();
    }

    void Render() {
        int w = 0, h = 0, pw = 0, ph = 0;
        window_.Size(w, h);
        window_.DrawableSize(pw, ph);
        Scene* scene = engine_.scenes().current();
        scene_.Draw(scene, pw, ph);
        imgui_.BeginFrame();
        if (scene) {
            std::vector<UiElement> layout = LayoutUi(*scene, w, h);
            ui_.Draw(layout, pointers_.Hovered(layout));
        }
        imgui_.EndFrame();
    }

    Engine& engine_;
    const DesktopOptions& options_;
    GlWindow window_;  // first in, last out: the GL objects below need its context
    ImGuiLayer imgui_;
    UiRenderer ui_;
    SceneRenderer scene_;
    DeviceInput devices_;
    PointerInput pointers_;
    AudioOutput audio_;
    bool pointerLocked_ = false;  // what the window was last told
    Scene* shown_ = nullptr;
};

}  // namespace

int RunDesktop(Engine& engine, const DesktopOptions& options) {
    try {
        DesktopLoop loop(engine, options);
        return loop.Run();
    } catch (const DataError& e) {
        return Fail(e.Describe());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

bool DesktopDisplayAvailable() {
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
