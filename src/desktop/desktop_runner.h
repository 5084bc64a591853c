#pragma once
// The game in a desktop window: SDL2 events in, OpenGL and ImGui out, one engine frame per
// displayed frame.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/frame_log.h"
#include "platform/core/frame_times.h"

namespace dustrun {

class Engine;
class ReplaySession;

// What a run measured, for --stats.
struct DesktopStats {
    FrameTimes frames{true};
    double firstFrame = 0.0;  // s from the program's start until the first frame was shown
    double warmUp = 0.0;      // s spent building new scenes' first draws before showing them
    // Set by the caller: finish each part of a frame before the next and time it. The parts no
    // longer overlap, so frames get slower, but each part's cost shows.
    bool partTiming = false;
    std::vector<std::pair<std::string, double>> parts;  // s summed over the frames, frame order
    // Every frame with its parts (events, physics, scripts, load, audio, engine, cull, prepare,
    // each pass, interface, swap, wait), made by the window when it starts. Without part timing
    // a part is what it held the game's thread: the driver's drawing shows where it was waited for.
    std::unique_ptr<FrameLog> log;
};

// "engine 0.61, cull 1.10, shadows 3.02, ... ms a frame" from the part sums over `frames`.
std::string DescribeFrameParts(const DesktopStats& stats);

struct DesktopOptions {
    int width = 1280, height = 720;    // initial window size; the window is resizable
    std::string screenshotPath;        // PNG written after `frames` frames (or at quit when 0)
    int frames = 0;                    // 0 = run until quit; > 0 runs that many frames of 1/60 s
    std::function<bool()> afterFrame;  // called after every engine frame; false stops the loop
    // Called once each frame is drawn: a path to write that frame to as a PNG, or "" for none
    // (a gallery of a drive, a shot every few seconds).
    std::function<std::string()> shotAfterDraw;
    int quality = -1;               // >= 0: always draw at this quality level (benchmarks)
    DesktopStats* stats = nullptr;  // when set, every frame's time goes in
    // The player's game: open at the size and fullscreen state saved in the profile and keep
    // them there. Off for screenshots and tests, which want the size they ask for.
    bool rememberWindow = false;
    // When set, the window plays this recorded run (see replay_view.h) instead of running the
    // game on the player's input: the replay's keys, its cameras and its strip.
    ReplaySession* replay = nullptr;
    bool replayOrbit = false;  // the replay starts with its orbit camera
    // A run the game asks to watch (Engine::watchReplay): a session that plays `file`, kept by
    // the caller until closeReplay, or null with the reason. closeReplay ends it and puts the
    // game back at its menu.
    std::function<ReplaySession*(const std::string& file, std::string& error)> openReplay;
    std::function<void()> closeReplay;
};

// Runs the frame loop on the engine's current scene (already loaded) until the window closes,
// Escape is pressed or `frames` have run. F11 and Alt+Enter toggle fullscreen; a minimised
// window draws nothing. Returns 0, or non-zero with a message on stderr when
// the window or GL context can't be made or the game fails.
int RunDesktop(Engine& engine, const DesktopOptions& options);

// Whether a real display is there to open a window on (not SDL's dummy or offscreen driver).
bool DesktopDisplayAvailable();

}  // namespace dustrun
