/*
 * Paints the replay's control strip over the finished frame, on ImGui's foreground list, straight
 * from the ReplayStrip it is given. It keeps no state and reads no input, so whatever the strip
 * holds this frame is what shows. Clock and Speed turn numbers into text, Rgba packs colours, and
 * DrawLabel places each text in a box scaled from a 1280 x 720 design.
 */
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "desktop/replay_view.h"
#include "desktop/ui_renderer.h"

namespace dustrun {
namespace {

ImU32 Rgba(Vec3 c, float a) {
    auto f = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return ImGui::ColorConvertFloat4ToU32(ImVec4(f(c.x), f(c.y), f(c.z), f(a)));
}

const Vec3 kAccent{0.96f, 0.62f, 0.18f};

// "1:23.4"
std::string Clock(double seconds) {
    // Negative times read as zero. Splitting one whole count of tenths keeps minutes, seconds and
    // tenths in step: 83.45 s gives 834 tenths, so 834 / 600 = 1, 83 % 60 = 23 and 834 % 10 = 4,
    // or "1:23.4".
    seconds = std::max(0.0, seconds);
    const int tenths = static_cast<int>(std::floor(seconds * 10.0));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return text;
}

std::string Speed(float speed) {
    char text[16];
    // Slow speeds keep two significant digits, so 0.25 reads "0.25x"; from 1 up the number is
    // rounded to a whole, so 4 reads "4x" but 1.5 would read "2x".
    std::snprintf(text, sizeof text, speed < 1.0f ? "%.2gx" : "%.0fx", static_cast<double>(speed));
    return text;
}

}  // namespace

void UiRenderer::DrawReplayStrip(const ReplayStrip& strip, int width, int height) const {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The smaller ratio wins, so the design width of 1280 * s fits in any window shape: 1920 x 720
    // still gives 1.
    const float s = std::min(w / 1280.0f, h / 720.0f);
    const float stripHeight = ReplayStripHeight(w, h), top = h - stripHeight;
    list.AddRectFilled(ImVec2(0, top), ImVec2(w, h), Rgba(Vec3(0.04f, 0.05f, 0.07f), 0.82f));

    // The run's progress as a bar across the strip's top edge.
    const float fraction =
        strip.duration > 0.0 ? static_cast<float>(std::clamp(strip.time / strip.duration, 0.0, 1.0))
                             : 0.0f;
    list.AddRectFilled(ImVec2(0, top), ImVec2(w, top + 6.0f * s), Rgba(Vec3(0.25f), 0.9f));
    // Drawn after the grey track so that it covers the played part; a zero duration leaves the
    // fraction at 0 and the bar empty.
    list.AddRectFilled(ImVec2(0, top), ImVec2(w * fraction, top + 6.0f * s), Rgba(kAccent, 1.0f));

    const float row1 = top + 12.0f * s, row2 = top + 54.0f * s, pad = 24.0f * s;
    DrawLabel(list, "REPLAY", {pad, row1, 160.0f * s, 34.0f * s}, 28.0f * s, kAccent, 1.0f, -1);
    const std::string time = Clock(strip.time) + " / " + Clock(strip.duration);
    DrawLabel(list, time.c_str(), {pad + 150.0f * s, row1, 300.0f * s, 34.0f * s}, 28.0f * s,
              Vec3(0.96f), 1.0f, -1);
    const std::string state = strip.paused ? "PAUSED" : Speed(strip.speed);
    DrawLabel(list, state.c_str(), {pad + 450.0f * s, row1, 140.0f * s, 34.0f * s}, 28.0f * s,
              strip.paused ? kAccent : Vec3(0.96f), 1.0f, -1);
    std::string title = strip.title;
    if (!strip.note.empty()) title += "  -  " + strip.note;
    if (strip.orbit) title += "  -  orbit camera";
    // The box ends one pad short of the right edge. At 1280 wide it starts at 636, clear of the
    // state box, which ends at 614.
    DrawLabel(list, title.c_str(), {w - pad - 620.0f * s, row1, 620.0f * s, 34.0f * s}, 22.0f * s,
              Vec3(0.8f), 1.0f, 1);

    const char* keys =
        strip.orbit ? "Space pause   1-5 speed 0.25x-4x   Left/Right -10 s / +10 s   C camera   "
                      "O orbit off: drag or W A S D to turn, wheel or Q E to zoom   Esc leave"
                    : "Space pause   1-5 speed 0.25x-4x   Left/Right -10 s / +10 s   C camera   "
                      "O orbit camera   Esc leave";
    DrawLabel(list, keys, {pad, row2, w - 2 * pad, 28.0f * s}, 19.0f * s, Vec3(0.78f), 1.0f, -1);
    // Sits above the strip, from 44 to 8 scaled pixels over its top edge, so it hides neither row.
    if (!strip.message.empty())
        DrawLabel(list, strip.message.c_str(), {pad, top - 44.0f * s, w - 2 * pad, 36.0f * s},
                  22.0f * s, Vec3(1.0f, 0.5f, 0.4f), 1.0f, -1);
}

}  // namespace dustrun
