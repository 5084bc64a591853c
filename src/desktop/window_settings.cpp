/*
 * Moves the window's settings between the save store and a WindowSettings. Load starts from the
 * defaults and lets each stored value replace its own default if it passes a check, so one bad key
 * does not affect the others. The save methods write the size and the fullscreen flag separately;
 * vsync and the frame cap are just read here.
 */
#include "desktop/window_settings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/save/save_store.h"

namespace dustrun {

WindowSettings WindowSettings::Load(const SaveStore& save, int defaultWidth, int defaultHeight) {
    WindowSettings s;
    s.width = defaultWidth;
    s.height = defaultHeight;
    auto size = [&](std::string_view key, int& out) {
        if (!save.Exists(key)) return;
        int v = save.LoadInt(key);
        // Width and height are judged apart: a stored 100 x 900 keeps the default width and takes
        // 900 as the height.
        if (v >= kMinSize && v <= kMaxSize) out = v;
    };
    size(windowkey::kWidth, s.width);
    size(windowkey::kHeight, s.height);
    // A bool that is not one keeps its default (vsync's is on, which LoadBool's false is not).
    auto flag = [&](std::string_view key, bool& out) {
        if (!save.Exists(key)) return;
        std::optional<nlohmann::json> v = save.LoadJson(key);
        if (v && v->is_boolean()) out = v->get<bool>();
    };
    flag(windowkey::kFullscreen, s.fullscreen);
    flag(windowkey::kVsync, s.presentation.vsync);
    if (save.Exists(windowkey::kFrameCap)) {
        int cap = save.LoadInt(windowkey::kFrameCap);
        // A cap that IsFrameCap rejects leaves the one WindowPreferences starts with.
        if (WindowPreferences::IsFrameCap(cap)) s.presentation.frameCap = cap;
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
