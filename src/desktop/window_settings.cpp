#include "desktop/window_settings.h"

#include "platform/save/save_store.h"

namespace dustrun {

bool IsFrameCap(int cap) {
    for (int c : WindowSettings::kFrameCaps)
        if (c == cap) return true;
    return false;
}

WindowSettings WindowSettings::Load(const SaveStore& save, int defaultWidth, int defaultHeight) {
    WindowSettings s;
    s.width = defaultWidth;
    s.height = defaultHeight;
    auto size = [&](std::string_view key, int& out) {
        if (!save.Exists(key)) return;
        int v = save.LoadInt(key);
        if (v >= kMinSize && v <= kMaxSize) out = v;
    };
    size(windowkey::kWidth, s.width);
    size(windowkey::kHeight, s.height);
    if (save.Exists(windowkey::kFullscreen)) s.fullscreen = save.LoadBool(windowkey::kFullscreen);
    if (save.Exists(windowkey::kVsync)) s.vsync = save.LoadBool(windowkey::kVsync);
    if (save.Exists(windowkey::kFrameCap)) {
        int cap = save.LoadInt(windowkey::kFrameCap);
        if (IsFrameCap(cap)) s.frameCap = cap;
    }
    return s;
}

void WindowSettings::SaveSize(SaveStore& save) const {
    save.SaveInt(windowkey::kWidth, width);
    save.SaveInt(windowkey::kHeight, height);
}

void WindowSettings::SaveFullscreen(SaveStore& save) const {
    save.SaveBool(windowkey::kFullscreen, fullscreen);
}

}  // namespace dustrun
