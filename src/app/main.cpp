#include <stdlib.h>

#include "app/cli.h"

int main(int argc, char** argv) {
    // Desktops match a window to its desktop entry by the window's class (X11) or app id
    // (Wayland), which SDL takes from these; the entry is named after the game's id. A value
    // already set wins.
    setenv("SDL_VIDEO_X11_WMCLASS", "org.dustrun.Dustrun", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.dustrun.Dustrun", 0);
    return dustrun::RunCommandLine(argc, argv);
}
