#pragma once
// The game in a desktop window: SDL2 events in, OpenGL and ImGui out, one engine frame per
// displayed frame.
#include <functional>
#include <string>

namespace dustrun {

class Engine;

struct DesktopOptions {
    int width = 1280, height = 720;    // initial window size; the window is resizable
    std::string screenshotPath;        // PNG written after `frames` frames (or at quit when 0)
    int frames = 0;                    // 0 = run until quit; > 0 runs that many frames of 1/60 s
    std::function<bool()> afterFrame;  // called after every engine frame; false stops the loop
};

// Runs the frame loop on the engine's current scene (already loaded) until the window closes,
// Escape is pressed or `frames` have run. Returns 0, or non-zero with a message on stderr when
// the window or GL context can't be made or the game fails.
int RunDesktop(Engine& engine, const DesktopOptions& options);

// Whether a real display is there to open a window on (not SDL's dummy or offscreen driver).
bool DesktopDisplayAvailable();

}  // namespace dustrun
