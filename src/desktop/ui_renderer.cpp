#include "desktop/ui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"

namespace dustrun {
namespace {

const Vec3 kButtonBody{0.22f, 0.24f, 0.28f};  // a button without an image of its own
constexpr float kButtonRounding = 6.0f;       // reference pixels

ImU32 Color(Vec3 c, float alpha) {
    auto f = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return ImGui::ColorConvertFloat4ToU32(ImVec4(f(c.x), f(c.y), f(c.z), f(alpha)));
}

// Brighter under the mouse, darker while held, faded when it can't be used.
void Tint(const Button& b, bool hovered, Vec3& color, float& alpha) {
    if (!b.CanInteract()) {
        alpha *= 0.5f;
        return;
    }
    if (b.pressed())
        color *= 0.7f;
    else if (hovered)
        color = glm::mix(color, Vec3(1.0f), 0.18f);
}

// A rim with a hub, three spokes and a mark at the top, turned by the wheel's angle.
void DrawWheel(ImDrawList& list, const UiElement& e, const SteeringWheel& wheel) {
    Vec3 color = e.image ? e.image->color : kButtonBody;
    float alpha = e.image ? e.image->alpha : 1.0f;
    if (wheel.held()) color = glm::mix(color, Vec3(1.0f), 0.12f);
    ImU32 body = Color(color, alpha);
    ImVec2 c(e.rect.x + 0.5f * e.rect.width, e.rect.y + 0.5f * e.rect.height);
    float r = 0.5f * std::min(e.rect.width, e.rect.height);
    float rim = 0.16f * r;
    float turn = glm::radians(wheel.angle());  // + clockwise on a y-down screen
    auto along = [&](float degrees, float distance) {
        float a = glm::radians(degrees) + turn;
        return ImVec2(c.x + distance * std::cos(a), c.y + distance * std::sin(a));
    };
    list.AddCircle(c, r - 0.5f * rim, body, 48, rim);
    for (float spoke : {0.0f, 90.0f, 180.0f})
        list.AddLine(c, along(spoke, r - rim), body, 0.5f * rim);
    list.AddCircleFilled(c, 0.22f * r, body, 24);
    list.AddCircleFilled(along(-90.0f, r - 0.5f * rim), 0.4f * rim,
                         Color(glm::mix(color, Vec3(1.0f), 0.6f), alpha), 12);
}

struct Line {
    const char* begin;
    const char* end;
};

// Lines broken at newlines and wrapped at word boundaries to fit `width` pixels.
std::vector<Line> WrapLines(ImFont& font, float size, const char* text, const char* end,
                            float width) {
    std::vector<Line> lines;
    float scale = size / font.FontSize;
    const char* s = text;
    while (s < end) {
        const char* newline = std::find(s, end, '\n');
        const char* wrap =
            width > 0.0f ? font.CalcWordWrapPositionA(scale, s, newline, width) : newline;
        if (wrap <= s) wrap = newline;  // a single word wider than the rect stays whole
        const char* lineEnd = wrap;
        while (lineEnd > s && (lineEnd[-1] == ' ' || lineEnd[-1] == '\t')) --lineEnd;
        lines.push_back({s, lineEnd});
        s = wrap;
        if (s < end && *s == '\n')
            ++s;
        else
            while (s < end && (*s == ' ' || *s == '\t')) ++s;
    }
    return lines;
}

}  // namespace

void UiRenderer::Draw(const std::vector<UiElement>& layout, const Button* hovered) const {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const UiElement& e : layout) {
        ImVec2 min(e.rect.x, e.rect.y);
        ImVec2 max(e.rect.x + e.rect.width, e.rect.y + e.rect.height);
        if (const auto* wheel = e.object->GetComponent<SteeringWheel>();
            wheel && wheel->enabled()) {
            DrawWheel(list, e, *wheel);
        } else if (e.button) {
            Vec3 color = e.image ? e.image->color : kButtonBody;
            float alpha = e.image ? e.image->alpha : 1.0f;
            Tint(*e.button, e.button == hovered, color, alpha);
            list.AddRectFilled(min, max, Color(color, alpha), kButtonRounding * e.scale);
        } else if (e.image) {
            list.AddRectFilled(min, max, Color(e.image->color, e.image->alpha));
        }
        if (e.text) DrawText(list, e);
    }
}

void UiRenderer::DrawText(ImDrawList& list, const UiElement& e) const {
    const Text& t = *e.text;
    if (t.text.empty() || t.fontSize <= 0.0f) return;
    float size = t.fontSize * e.scale;
    ImFont* font = fonts_.ForPixelSize(size);
    const char* begin = t.text.data();
    const char* end = begin + t.text.size();
    std::vector<Line> lines = WrapLines(*font, size, begin, end, e.rect.width);
    float y = e.rect.y + 0.5f * (e.rect.height - size * static_cast<float>(lines.size()));
    float alpha = 1.0f;
    if (e.owner && !e.owner->CanInteract()) alpha = 0.5f;  // a caption fades with its button
    ImU32 color = Color(t.color, alpha);
    for (const Line& line : lines) {
        float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.begin, line.end).x;
        float x = e.rect.x;
        if (t.alignment == TextAlignment::Center) x += 0.5f * (e.rect.width - width);
        if (t.alignment == TextAlignment::Right) x += e.rect.width - width;
        list.AddText(font, size, ImVec2(x, y), color, line.begin, line.end);
        y += size;
    }
}

}  // namespace dustrun
