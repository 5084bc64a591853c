#pragma once
// The game window: SDL video and pads, a resizable window titled "Dustrun" and an OpenGL 3.3
// core context loaded through libepoxy. Closed and shut down when it goes.
#include <string>

struct SDL_Window;

namespace dustrun {

class GlWindow {
  public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // False with the reason when SDL, the window or the context can't be made.
    bool Open(int width, int height, bool vsync, std::string& error);

    SDL_Window* window() const { return window_; }
    void* context() const { return context_; }  // the SDL_GLContext
    // Window size in the units of mouse and touch events, and the drawable size in pixels.
    void Size(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;
    void Swap() const;
    // Desktop fullscreen (a borderless window at the display's size) or back to the window.
    bool SetFullscreen(bool on, std::string& error);
    bool fullscreen() const;
    // 1 waits for the display's refresh at each swap, 0 does not.
    void SetSwapInterval(int interval) const;

  private:
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace dustrun
