#pragma once
// The window's own settings, kept in the profile beside the game's (under keys of their own):
// the windowed size, fullscreen, vsync and the frame cap. A missing or out-of-range value reads
// as its default, so a damaged key never keeps the game from opening.
#include "platform/render/window_preferences.h"

namespace dustrun {

class SaveStore;

struct WindowSettings {
    static constexpr int kMinSize = 320;    // pixels, the smallest window the UI still fits
    static constexpr int kMaxSize = 16384;  // pixels

    int width = 1280, height = 720;  // windowed size, pixels
    bool fullscreen = false;         // desktop fullscreen at the display's size
    WindowPreferences presentation;

    static WindowSettings Load(const SaveStore& save, int defaultWidth, int defaultHeight);
    void SaveSize(SaveStore& save) const;
    void SaveFullscreen(SaveStore& save) const;
};

}  // namespace dustrun
