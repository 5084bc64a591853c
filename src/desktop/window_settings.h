#pragma once
// The window's own settings, kept in the profile beside the game's (under keys of their own):
// the windowed size, fullscreen, vsync and the frame cap. A missing or out-of-range value reads
// as its default, so a damaged key never keeps the game from opening.
#include <string_view>

namespace dustrun {

class SaveStore;

namespace windowkey {
inline constexpr std::string_view kWidth = "windowwidth";
inline constexpr std::string_view kHeight = "windowheight";
inline constexpr std::string_view kFullscreen = "windowfullscreen";
inline constexpr std::string_view kVsync = "windowvsync";
inline constexpr std::string_view kFrameCap = "windowframecap";
}  // namespace windowkey

struct WindowSettings {
    static constexpr int kMinSize = 320;    // pixels, the smallest window the UI still fits
    static constexpr int kMaxSize = 16384;  // pixels
    // Frame caps offered: 0 is unlimited.
    static constexpr int kFrameCaps[] = {30, 60, 120, 0};

    int width = 1280, height = 720;  // windowed size, pixels
    bool fullscreen = false;         // desktop fullscreen at the display's size
    bool vsync = true;
    // Frames per second the window holds to, one of kFrameCaps; -1 when never chosen, and the
    // game's own frame-rate target then applies.
    int frameCap = -1;

    static WindowSettings Load(const SaveStore& save, int defaultWidth, int defaultHeight);
    void SaveSize(SaveStore& save) const;
    void SaveFullscreen(SaveStore& save) const;
};

// Whether `cap` is one of the offered frame caps.
bool IsFrameCap(int cap);

}  // namespace dustrun
