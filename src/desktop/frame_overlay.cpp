/*
 * Formats the recent frame timings and the renderer's figures as three lines of text, then paints
 * them on a dark box at the top left. The box is sized from the text on each call, so it follows
 * the font and the changing digits.
 */
#include "desktop/frame_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "desktop/scene_renderer.h"
#include "platform/core/frame_times.h"

namespace dustrun {

void DrawFrameOverlay(const FrameTimes& times, const RenderStats& render) {
    // snprintf cuts a line at 95 characters plus the terminator instead of overrunning.
    char lines[3][96];
    std::snprintf(lines[0], sizeof lines[0], "%.0f fps  %.1f ms", times.RecentFps(),
                  times.RecentMean() * 1e3);
    std::snprintf(lines[1], sizeof lines[1], "worst %.1f ms", times.RecentWorst() * 1e3);
    std::snprintf(lines[2], sizeof lines[2], "scene %dx%d  cull %.1f ms  submit %.1f ms",
                  render.renderWidth, render.renderHeight, render.cullSeconds * 1e3,
                  render.submitSeconds * 1e3);
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const float size = ImGui::GetFontSize(), pad = 0.4f * size;
    float width = 0.0f;
    for (const char* line : lines) width = std::max(width, ImGui::CalcTextSize(line).x);
    const ImVec2 at(8.0f, 8.0f);
    list->AddRectFilled(at, ImVec2(at.x + width + 2 * pad, at.y + 3 * size + 2 * pad),
                        IM_COL32(0, 0, 0, 170), 0.3f * size);
    // Green at 60 fps or better, amber down to 30, red below.
    double fps = times.RecentFps();
    // The limits sit one below the round figures so that a steady 60 Hz display averaging 59.6
    // still shows green instead of flickering to amber.
    ImU32 head = fps >= 59.0   ? IM_COL32(120, 230, 120, 255)
                 : fps >= 29.0 ? IM_COL32(240, 200, 90, 255)
                               : IM_COL32(240, 100, 90, 255);
    for (int i = 0; i < 3; ++i)
        list->AddText(ImVec2(at.x + pad, at.y + pad + static_cast<float>(i) * size),
                      i == 0 ? head : IM_COL32(230, 230, 230, 255), lines[i]);
}

}  // namespace dustrun
