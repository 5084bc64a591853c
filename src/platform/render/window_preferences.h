#pragma once
// How the desktop window presents frames, as the player set it: vsync and the frame cap. The
// settings screen changes them here (and in the profile); the window applies a change on its
// next frame. Kept under keys of their own beside the game's settings.
#include <string_view>

namespace dustrun {

namespace windowkey {
inline constexpr std::string_view kWidth = "windowwidth";
inline constexpr std::string_view kHeight = "windowheight";
inline constexpr std::string_view kFullscreen = "windowfullscreen";
inline constexpr std::string_view kVsync = "windowvsync";
inline constexpr std::string_view kFrameCap = "windowframecap";
}  // namespace windowkey

struct WindowPreferences {
    // Frame caps offered, in the settings' order: 0 is unlimited.
    static constexpr int kFrameCaps[] = {30, 60, 120, 0};
    static bool IsFrameCap(int cap) {
        for (int c : kFrameCaps)
            if (c == cap) return true;
        return false;
    }

    bool vsync = true;
    // Frames per second the window holds to, one of kFrameCaps; -1 when never chosen, and the
    // game's own frame-rate target (Engine::targetFrameRate) then applies.
    int frameCap = -1;
};

}  // namespace dustrun
