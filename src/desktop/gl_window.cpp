/*
 * Starts SDL, opens the window and creates its GL context, in that order, and the destructor
 * undoes them in reverse. When a step of Open fails it returns at once and leaves what was already
 * made in the members, for the destructor to release. The other methods pass window_ straight to
 * SDL, so they are for use after Open has succeeded, and Open is meant to be called once per
 * object.
 */
#include "desktop/gl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace dustrun {

namespace {
// SDL counts starts per subsystem, so starting and quitting must use this same mask.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
}

GlWindow::~GlWindow() {
    // Meshes, shaders and render targets must be gone by now, since their destructors call GL and
    // need this context.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(kSubsystems);
}

void GlWindow::Size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }
void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}
void GlWindow::Swap() const { SDL_GL_SwapWindow(window_); }
void GlWindow::SetSwapInterval(int interval) const { SDL_GL_SetSwapInterval(interval); }

bool GlWindow::SetFullscreen(bool on, std::string& error) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) return true;
    error = SDL_GetError();
    return false;
}

bool GlWindow::fullscreen() const {
    // The desktop flag includes the plain fullscreen bit, so testing for any shared bit reports
    // either kind of fullscreen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool GlWindow::Open(int width, int height, bool vsync, std::string& error) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
#ifdef __EMSCRIPTEN__
    // WebGL2 is OpenGL ES 3.0, which has everything the renderer uses of desktop 3.3.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // Like the profile and version above, these apply only to a window and context created
    // afterwards, so they have to stay ahead of SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // No multisampling in the window itself: the scene renderer multisamples off screen at the
    // quality levels that ask for it, so the cheapest level pays nothing for it.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow("Dustrun", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    // Nothing may call SDL between a failure here and SDL_GetError below, or the reason could be
    // overwritten.
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (!context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy reports major * 10 + minor for the current context, so this has to follow
    // SDL_GL_MakeCurrent. A value of 31 is printed as "3.1".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    // The swap interval belongs to the current context, which is why it is set last.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    return true;
}

}  // namespace dustrun
