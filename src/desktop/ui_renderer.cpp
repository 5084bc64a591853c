/*
 * Paints a laid-out canvas with ImGui draw calls. Draw walks the elements in order, later ones
 * over earlier, and gives each the first look that fits: backdrop, open-list entry, wheel, toggle,
 * slider, dropdown, button or plain image. For elements other than backdrops and list entries, the
 * loading panel, map, text and focus outline then go on top, in that order. Labels and texts take
 * their font from fonts_, which must be loaded by then. Sizes given in reference pixels are
 * multiplied by the element's scale.
 */
#include "desktop/ui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "desktop/ui_sprites.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/loading_panel.h"
#include "platform/ui/minimap.h"
#include "platform/ui/popup.h"
#include "platform/ui/slider.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_focus.h"

namespace dustrun {
namespace {

const Vec3 kButtonBody{0.22f, 0.24f, 0.28f};  // a button without an image of its own
const Vec3 kAccent{0.96f, 0.62f, 0.18f};      // desert orange: focus, fills, the chosen entry
const Vec3 kSwitchOn{0.30f, 0.75f, 0.38f};
const Vec3 kSwitchOff{0.32f, 0.34f, 0.38f};
const Vec3 kTrack{0.16f, 0.18f, 0.22f};
const Vec3 kListBody{0.12f, 0.14f, 0.18f};
constexpr float kButtonRounding = 10.0f;  // reference pixels

ImU32 Color(Vec3 c, float alpha) {
    auto f = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return ImGui::ColorConvertFloat4ToU32(ImVec4(f(c.x), f(c.y), f(c.z), f(alpha)));
}

ImVec2 Min(const ScreenRect& r) { return ImVec2(r.x, r.y); }
ImVec2 Max(const ScreenRect& r) { return ImVec2(r.x + r.width, r.y + r.height); }

// Brighter under the mouse, darker while held, faded when it can't be used.
void Tint(const Button& b, bool hovered, Vec3& color, float& alpha) {
    // A control that can't be used returns here, so it shows neither hover nor press. Otherwise a
    // press wins over hovering.
    if (!b.CanInteract()) {
        alpha *= 0.5f;
        return;
    }
    if (b.pressed())
        color *= 0.7f;
    else if (hovered)
        color = glm::mix(color, Vec3(1.0f), 0.18f);
}

// A raised game button: body, a lit top band, a darker rim.
void DrawButtonBody(ImDrawList& list, const ScreenRect& r, Vec3 color, float alpha, float round,
                    bool pressed) {
    // The dark layer starts 3 pixels lower than the body and ends 3 pixels below it, so it shows
    // as a strip along the bottom. Pressing shifts all layers down 2 pixels together.
    ScreenRect body = r;
    if (pressed) body.y += 2.0f;
    list.AddRectFilled(ImVec2(body.x, body.y + 3.0f), Max(body), Color(color * 0.55f, alpha),
                       round);
    list.AddRectFilled(Min(body), ImVec2(body.x + body.width, body.y + body.height - 3.0f),
                       Color(color, alpha), round);
    list.AddRectFilled(Min(body), ImVec2(body.x + body.width, body.y + 0.22f * body.height),
                       Color(glm::mix(color, Vec3(1.0f), 0.14f), alpha), round,
                       ImDrawFlags_RoundCornersTop);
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
    // Angles run clockwise from the right, so -90 is straight up; with the wheel turned 90 degrees
    // the top mark lands on the right-hand side.
    auto along = [&](float degrees, float distance) {
        float a = glm::radians(degrees) + turn;
        return ImVec2(c.x + distance * std::cos(a), c.y + distance * std::sin(a));
    };
    // ImGui centres a stroke on its radius: for r = 100 the rim is 16 wide, and a radius of 92
    // makes it span 84 to 100, just inside the rect.
    list.AddCircle(c, r - 0.5f * rim, body, 48, rim);
    for (float spoke : {0.0f, 90.0f, 180.0f})
        list.AddLine(c, along(spoke, r - rim), body, 0.5f * rim);
    list.AddCircleFilled(c, 0.22f * r, body, 24);
    list.AddCircleFilled(along(-90.0f, r - 0.5f * rim), 0.4f * rim,
                         Color(glm::mix(color, Vec3(1.0f), 0.6f), alpha), 12);
}

void DrawToggle(ImDrawList& list, const UiElement& e, const Toggle& t) {
    // The switch sits at the right end of the rect; the caption (a child) fills the rest.
    float h = std::min(e.rect.height, 44.0f * e.scale);
    float w = 1.9f * h;
    ImVec2 a(e.rect.x + e.rect.width - w, e.rect.y + 0.5f * (e.rect.height - h));
    ImVec2 b(a.x + w, a.y + h);
    float alpha = t.CanInteract() ? 1.0f : 0.5f;
    list.AddRectFilled(a, b, Color(t.isOn ? kSwitchOn : kSwitchOff, alpha), 0.5f * h);
    // The knob's centre stays half a height from the switch's end. For h = 44 the switch is 83.6
    // wide and the knob's radius 17.6, a margin of 4.4 to the end, top and bottom.
    float knobX = t.isOn ? b.x - 0.5f * h : a.x + 0.5f * h;
    list.AddCircleFilled(ImVec2(knobX, a.y + 0.5f * h), 0.4f * h, Color(Vec3(0.96f), alpha), 32);
}

void DrawSlider(ImDrawList& list, const UiElement& e, const Slider& s) {
    float h = e.rect.height;
    float trackH = std::max(6.0f, 0.22f * h);
    // Half a height of inset keeps the knob, 0.36 h in radius, inside the rect at both ends. A
    // rect 300 wide and 40 high has its track from 20 to 280, so a value of 0.25 puts the knob at
    // 85.
    float inset = 0.5f * h;
    float y = e.rect.y + 0.5f * h;
    float x0 = e.rect.x + inset, x1 = e.rect.x + e.rect.width - inset;
    float knob = x0 + s.normalizedValue() * (x1 - x0);
    float alpha = s.CanInteract() ? 1.0f : 0.5f;
    list.AddRectFilled(ImVec2(x0, y - 0.5f * trackH), ImVec2(x1, y + 0.5f * trackH),
                       Color(kTrack, alpha), 0.5f * trackH);
    list.AddRectFilled(ImVec2(x0, y - 0.5f * trackH), ImVec2(knob, y + 0.5f * trackH),
                       Color(kAccent, alpha), 0.5f * trackH);
    list.AddCircleFilled(ImVec2(knob, y), 0.36f * h, Color(Vec3(0.96f), alpha), 32);
    list.AddCircle(ImVec2(knob, y), 0.36f * h, Color(kAccent, alpha), 32, 3.0f);
}

// The course north-up: a dark rounded panel, the roads with a dark casing, the ringed point,
// then the dots (the player's last, on top).
void DrawMiniMap(ImDrawList& list, const UiElement& e, const MiniMap& m) {
    const ScreenRect& r = e.rect;
    list.AddRectFilled(Min(r), Max(r), Color(m.background, m.alpha), 12.0f * e.scale);
    // Everything up to PopClipRect is cut at the panel's rect, so roads leading off the map don't
    // spill over the rest of the screen.
    list.PushClipRect(Min(r), Max(r), true);
    auto at = [&](Vec2 world) {
        Vec2 p = m.MapPoint(world);
        return ImVec2(r.x + p.x * r.width, r.y + p.y * r.height);
    };
    std::vector<ImVec2> line;
    float width = std::max(1.0f, m.roadWidth * e.scale);
    for (const auto& road : m.roads) {
        line.clear();
        for (Vec2 p : road) line.push_back(at(p));
        if (line.size() < 2) continue;
        int n = static_cast<int>(line.size());
        list.AddPolyline(line.data(), n, Color(Vec3(0.0f), 0.5f), 0, width + 2.0f * e.scale);
        list.AddPolyline(line.data(), n, Color(m.roadColor, 0.95f), 0, width);
    }
    if (m.ringed) {
        ImVec2 c = at(m.ring);
        // Swings between 0 and 1 about once a second, taking the ring's radius from 9 to 11
        // reference pixels.
        float pulse = 0.5f + 0.5f * std::sin(6.0f * static_cast<float>(ImGui::GetTime()));
        list.AddCircleFilled(c, 5.0f * e.scale, Color(m.highlightColor, 0.9f), 16);
        list.AddCircle(c, (9.0f + 2.0f * pulse) * e.scale, Color(m.highlightColor, 1.0f), 24,
                       2.5f * e.scale);
    }
    for (const MapDot& d : m.dots) {
        float radius = d.radius * e.scale;
        // A car off the framed area stays whole on the map's edge, toward where it is.
        float inset = radius + 2.0f * e.scale;
        ImVec2 c = at(d.at);
        // The inner max keeps the upper bound from falling below the lower one on a map narrower
        // than two insets, which std::clamp doesn't allow.
        c.x = std::clamp(c.x, r.x + inset, std::max(r.x + inset, r.x + r.width - inset));
        c.y = std::clamp(c.y, r.y + inset, std::max(r.y + inset, r.y + r.height - inset));
        if (d.heading != Vec2(0.0f)) {
            // A nose the way the car points: north up, so world +z is up the screen.
            ImVec2 f(d.heading.x, -d.heading.y), r(-f.y, f.x);
            // The heading is used as given, so the proportions hold for a unit vector: the tip
            // lies 2.1 radii out. The dot is drawn later and covers the triangle's base.
            float reach = 2.1f * radius, wide = 0.9f * radius;
            list.AddTriangleFilled(ImVec2(c.x + f.x * reach, c.y + f.y * reach),
                                   ImVec2(c.x + r.x * wide, c.y + r.y * wide),
                                   ImVec2(c.x - r.x * wide, c.y - r.y * wide),
                                   Color(Vec3(1.0f), 1.0f));
        }
        if (d.outlined)
            list.AddCircleFilled(c, radius + 2.0f * e.scale, Color(Vec3(1.0f), 1.0f), 20);
        list.AddCircleFilled(c, radius, Color(d.color, 1.0f), 20);
    }
    list.PopClipRect();
}

// A piece of the caller's string, not null-terminated; it is valid as long as that string is
// neither changed nor freed.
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
        // Trailing blanks are left out so they don't shift centred or right-aligned lines.
        const char* lineEnd = wrap;
        while (lineEnd > s && (lineEnd[-1] == ' ' || lineEnd[-1] == '\t')) --lineEnd;
        lines.push_back({s, lineEnd});
        s = wrap;
        // A hard break consumes the newline alone, so indentation after it survives; a soft wrap
        // drops the blanks it broke at. An empty line between two newlines is kept, while a
        // newline at the very end adds none.
        if (s < end && *s == '\n')
            ++s;
        else
            while (s < end && (*s == ' ' || *s == '\t')) ++s;
    }
    return lines;
}

}  // namespace

// Draws the text without wrapping, so it may run past the rect. align is negative for left, 0 for
// centre and positive for right; vertically the font size serves as the line's height, not the
// measured extent.
void UiRenderer::DrawLabel(ImDrawList& list, const char* text, const ScreenRect& r, float size,
                           Vec3 color, float alpha, int align) const {
    ImFont* font = fonts_.ForPixelSize(size);
    ImVec2 ext = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
    float x = align < 0 ? r.x : align == 0 ? r.x + 0.5f * (r.width - ext.x) : r.x + r.width - ext.x;
    list.AddText(font, size, ImVec2(x, r.y + 0.5f * (r.height - size)), Color(color, alpha), text);
}

void UiRenderer::DrawDropdownItem(ImDrawList& list, const UiElement& e, bool highlighted) const {
    const Dropdown& d = *e.dropdown;
    // This value is no index into the options, so the element must be finished before the look-ups
    // below.
    if (e.option == UiElement::kOutsideList) {
        list.AddRectFilled(Min(e.rect), Max(e.rect), Color(Vec3(0.0f), 0.25f));
        return;
    }
    bool chosen = e.option == d.value;
    Vec3 body = highlighted ? glm::mix(kListBody, kAccent, 0.35f) : kListBody;
    list.AddRectFilled(Min(e.rect), Max(e.rect), Color(body, 0.97f));
    list.AddLine(ImVec2(e.rect.x, e.rect.y + e.rect.height),
                 ImVec2(e.rect.x + e.rect.width, e.rect.y + e.rect.height), Color(Vec3(0.3f), 1.0f),
                 1.0f);
    ScreenRect textRect = e.rect;
    textRect.x += 18.0f * e.scale;
    DrawLabel(list, d.options[static_cast<std::size_t>(e.option)].c_str(), textRect,
              d.fontSize * e.scale, chosen ? kAccent : Vec3(0.95f), 1.0f, -1);
}

void UiRenderer::Draw(const std::vector<UiElement>& layout, const Button* hovered,
                      const UiFocus* focus, const HouseAdNetwork* ads, int width,
                      int height) const {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // Null while the focus is hidden, which turns off both the list highlight and the outline.
    const SceneObject* focused = focus && focus->visible() ? focus->focused() : nullptr;
    for (const UiElement& e : layout) {
        // The banners go under the first backdrop and are dimmed with what came before. Clearing
        // ads keeps a second backdrop, or the call after the loop, from drawing them again.
        if (e.backdrop) {
            if (ads) DrawBanners(list, *ads, width, height);
            ads = nullptr;
            list.AddRectFilled(Min(e.rect), Max(e.rect), Color(Vec3(0.0f), e.backdrop->dim));
            continue;
        }
        if (e.option != -1) {
            DrawDropdownItem(list, e, focused == e.object && focus->option() == e.option);
            continue;
        }
        float round = (e.image ? e.image->rounding : 0.0f) * e.scale;
        // The wheel comes before the other looks, so an enabled one also takes over its image,
        // whose colour and alpha it uses. A disabled wheel falls through to them.
        if (const auto* wheel = e.object->Find<SteeringWheel>(); wheel && wheel->enabled()) {
            DrawWheel(list, e, *wheel);
        } else if (e.ownControl && e.toggle) {
            if (e.image)
                list.AddRectFilled(Min(e.rect), Max(e.rect), Color(e.image->color, e.image->alpha),
                                   round);
            DrawToggle(list, e, *e.toggle);
        } else if (e.ownControl && e.slider) {
            DrawSlider(list, e, *e.slider);
        } else if (e.ownControl && e.dropdown) {
            const Dropdown& d = *e.dropdown;
            Vec3 body = e.image ? e.image->color : kButtonBody;
            list.AddRectFilled(Min(e.rect), Max(e.rect), Color(body, d.CanInteract() ? 1.0f : 0.5f),
                               kButtonRounding * e.scale);
            ScreenRect textRect = e.rect;
            textRect.x += 18.0f * e.scale;
            DrawLabel(list, d.caption().c_str(), textRect, d.fontSize * e.scale, Vec3(0.96f), 1.0f,
                      -1);
            // The chevron, pointing down when closed.
            float s = 0.18f * e.rect.height;
            ImVec2 c(e.rect.x + e.rect.width - 1.6f * s - 10.0f * e.scale,
                     e.rect.y + 0.5f * e.rect.height);
            if (d.expanded())
                list.AddTriangleFilled(ImVec2(c.x - s, c.y + 0.5f * s),
                                       ImVec2(c.x + s, c.y + 0.5f * s), ImVec2(c.x, c.y - 0.6f * s),
                                       Color(kAccent, 1.0f));
            else
                list.AddTriangleFilled(ImVec2(c.x - s, c.y - 0.5f * s),
                                       ImVec2(c.x + s, c.y - 0.5f * s), ImVec2(c.x, c.y + 0.6f * s),
                                       Color(kAccent, 1.0f));
        } else if (e.button) {
            // Copies, since Tint changes them in place and the image must keep its own values.
            Vec3 color = e.image ? e.image->color : kButtonBody;
            float alpha = e.image ? e.image->alpha : 1.0f;
            Tint(*e.button, e.button == hovered, color, alpha);
            bool iconOnly = e.image && !e.image->sprite.empty();
            if (iconOnly) {
                DrawSprite(list, e.image->sprite, e.rect, color, alpha);
            } else {
                DrawButtonBody(list, e.rect, color, alpha,
                               std::max(round, kButtonRounding * e.scale), e.button->pressed());
            }
        } else if (e.image) {
            // An image with no sprite, or one for which DrawSprite returns false, falls back to a
            // plain rectangle.
            if (e.image->sprite.empty() ||
                !DrawSprite(list, e.image->sprite, e.rect, e.image->color, e.image->alpha))
                list.AddRectFilled(Min(e.rect), Max(e.rect), Color(e.image->color, e.image->alpha),
                                   round);
        }
        if (e.loading) {
            const LoadingPanel& p = *e.loading;
            list.AddRectFilled(Min(e.rect), Max(e.rect), Color(Vec3(0.06f, 0.07f, 0.09f), 1.0f));
            ScreenRect cap = e.rect;
            // The caption's band covers the middle half of the panel, from 25% to 75% of its
            // height, so the line sits at its centre.
            cap.height = 0.5f * e.rect.height;
            cap.y += 0.5f * cap.height;
            DrawLabel(list, p.caption.c_str(), cap, 44.0f * e.scale, Vec3(0.96f), 1.0f, 0);
            float w = 0.4f * e.rect.width, h = 10.0f * e.scale;
            ImVec2 a(e.rect.x + 0.3f * e.rect.width, e.rect.y + 0.62f * e.rect.height);
            list.AddRectFilled(a, ImVec2(a.x + w, a.y + h), Color(kTrack, 1.0f), 0.5f * h);
            // One pass takes 1.25 s. The bright piece reaches from 0.25 behind t to 0.1 ahead, cut
            // at the bar's ends: t = 0.5 fills 0.25 to 0.6, t = 0 just 0 to 0.1. It depends on
            // time alone and shows no progress.
            float t = std::fmod(p.shownFor * 0.8f, 1.0f);
            float x0 = a.x + w * std::max(0.0f, t - 0.25f), x1 = a.x + w * std::min(1.0f, t + 0.1f);
            list.AddRectFilled(ImVec2(x0, a.y), ImVec2(x1, a.y + h), Color(kAccent, 1.0f),
                               0.5f * h);
        }
        if (e.minimap) DrawMiniMap(list, e, *e.minimap);
        if (e.text) DrawText(list, e);
        if (focused && e.object == focused && e.ownControl) {
            // The outline sits 4 reference pixels outside the rect, and its rounding grows by the
            // same 4 to stay parallel to a button's corner.
            float pad = 4.0f * e.scale;
            list.AddRect(ImVec2(e.rect.x - pad, e.rect.y - pad),
                         ImVec2(e.rect.x + e.rect.width + pad, e.rect.y + e.rect.height + pad),
                         Color(kAccent, 1.0f), (kButtonRounding + 4.0f) * e.scale, 0,
                         3.0f * e.scale);
        }
    }
    if (ads) DrawBanners(list, *ads, width, height);
}

void UiRenderer::DrawText(ImDrawList& list, const UiElement& e) const {
    const Text& t = *e.text;
    // A prefix or suffix alone draws nothing.
    if (t.text.empty() || t.fontSize <= 0.0f) return;
    float size = t.fontSize * e.scale;
    ImFont* font = fonts_.ForPixelSize(size);
    const bool plain = t.prefix.empty() && t.suffix.empty();
    // The joined string is built just when needed. It has to live to the end of the method,
    // because the lines point into it.
    const std::string shown = plain ? std::string() : t.prefix + t.text + t.suffix;
    const std::string& drawn = plain ? t.text : shown;
    const char* begin = drawn.data();
    const char* end = begin + drawn.size();
    std::vector<Line> lines = WrapLines(*font, size, begin, end, e.rect.width);
    // Centres the block with one font size per line: three lines of 20 in a rect 100 high start 20
    // below its top. A taller block sticks out equally above and below.
    float y = e.rect.y + 0.5f * (e.rect.height - size * static_cast<float>(lines.size()));
    float alpha = t.alpha;
    if (e.owner && !e.owner->CanInteract()) alpha *= 0.5f;  // a caption fades with its button
    ImU32 shadow = Color(Vec3(0.0f), 0.45f * alpha);
    ImU32 color = Color(t.color, alpha);
    // 6% of the size but at least one pixel: 3 at size 50.
    float off = std::max(1.0f, 0.06f * size);
    for (const Line& line : lines) {
        // Measured line by line, so each is aligned on its own.
        float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.begin, line.end).x;
        float x = e.rect.x;
        if (t.alignment == TextAlignment::Center) x += 0.5f * (e.rect.width - width);
        if (t.alignment == TextAlignment::Right) x += e.rect.width - width;
        // A soft drop shadow keeps text readable over the 3-D scene.
        list.AddText(font, size, ImVec2(x + off, y + off), shadow, line.begin, line.end);
        list.AddText(font, size, ImVec2(x, y), color, line.begin, line.end);
        y += size;
    }
}

}  // namespace dustrun
