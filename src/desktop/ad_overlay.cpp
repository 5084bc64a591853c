/*
 * Draws house ads with ImGui draw lists: banner strips, and a full-screen panel while an ad is
 * open. Sizes are written for a 1280 x 720 view and multiplied by s, the smaller of the two axis
 * ratios, so shapes keep their proportions in other windows. The button rectangles come from
 * AdOverlayLayout, which the desktop loop also calls for its press tests, so both must be given
 * the same width and height. The ad network holds the state; the drawing here only reads it,
 * between ImGui's begin and end of a frame.
 */
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "desktop/ui_renderer.h"
#include "desktop/ui_sprites.h"
#include "platform/ads/house_ad_network.h"

namespace dustrun {
namespace {

ImU32 Rgba(Vec3 c, float a) {
    auto f = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return ImGui::ColorConvertFloat4ToU32(ImVec4(f(c.x), f(c.y), f(c.z), f(a)));
}

const Vec3 kAdBack{0.08f, 0.1f, 0.14f};
const Vec3 kAdAccent{0.96f, 0.62f, 0.18f};

// A 320 x 50 banner at 720p scale, placed at its corner.
ScreenRect BannerRect(AdPosition p, float w, float h) {
    // At 1280 x 720 s is 1, so a Bottom banner lands at x = 400, y = 656. At 1920 x 720 s is still
    // 1, as the height limits it.
    float s = std::min(w / 1280.0f, h / 720.0f);
    float bw = 480.0f * s, bh = 64.0f * s;
    // Starts centred on the bottom edge; each case below overrides just the axis that differs,
    // which is why Bottom changes nothing and BottomLeft sets x alone.
    float x = 0.5f * (w - bw), y = h - bh;
    switch (p) {
        case AdPosition::Top:
            y = 0.0f;
            break;
        case AdPosition::TopLeft:
            x = 0.0f, y = 0.0f;
            break;
        case AdPosition::TopRight:
            x = w - bw, y = 0.0f;
            break;
        case AdPosition::BottomLeft:
            x = 0.0f;
            break;
        case AdPosition::BottomRight:
            x = w - bw;
            break;
        case AdPosition::Center:
            y = 0.5f * (h - bh);
            break;
        case AdPosition::Bottom:
            break;
    }
    return {x, y, bw, bh};
}

}  // namespace

// Both rectangles hang from the right edge, in the units of the given size. At 1280 x 720 close
// spans x 1184 to 1256 and y 24 to 96, and skip spans x 1020 to 1240 and y 610 to 682.
AdOverlayButtons AdOverlayLayout(int width, int height) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    float s = std::min(w / 1280.0f, h / 720.0f);
    AdOverlayButtons b;
    b.close = {w - 96.0f * s, 24.0f * s, 72.0f * s, 72.0f * s};
    b.skip = {w - 260.0f * s, h - 110.0f * s, 220.0f * s, 72.0f * s};
    return b;
}

// The form for a frame without a scene: the desktop loop calls it when there is no interface
// layout to draw.
void UiRenderer::DrawBanners(const HouseAdNetwork& ads, int width, int height) const {
    DrawBanners(*ImGui::GetBackgroundDrawList(), ads, width, height);
}

void UiRenderer::DrawBanners(ImDrawList& list, const HouseAdNetwork& ads, int width,
                             int height) const {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    float s = std::min(w / 1280.0f, h / 720.0f);
    for (const HouseBannerStrip& b : ads.VisibleBanners()) {
        ScreenRect r = BannerRect(b.position, w, h);
        list.AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                           Rgba(kAdBack, 0.95f));
        list.AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + 8.0f * s, r.y + r.height),
                           Rgba(kAdAccent, 1.0f));
        ScreenRect t = r;
        // Moves the text past the 8-unit accent stripe at the left edge.
        t.x += 20.0f * s;
        DrawLabel(list, b.text.c_str(), t, 22.0f * s, Vec3(0.95f), 1.0f, -1);
        ScreenRect tag{r.x + r.width - 44.0f * s, r.y + 4.0f * s, 40.0f * s, 18.0f * s};
        DrawLabel(list, "AD", tag, 14.0f * s, kAdAccent, 1.0f, 1);
    }
}

void UiRenderer::DrawOpenAd(const HouseAdNetwork& ads, int width, int height, Vec2 mouse) const {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    float w = static_cast<float>(width), h = static_cast<float>(height);
    float s = std::min(w / 1280.0f, h / 720.0f);
    const HouseAdOverlay* o = ads.overlay();
    // The desktop loop calls this every drawn frame, so no open ad is the ordinary case and draws
    // nothing.
    if (!o) return;
    // Full screen: a dark field with a sunset band, the house ad's copy, a countdown, and the
    // buttons the ad offers now.
    list.AddRectFilled(ImVec2(0, 0), ImVec2(w, h), Rgba(kAdBack, 1.0f));
    // ImGui takes the corners clockwise from the upper left, so the band runs from dark on the
    // left to bright on the right.
    list.AddRectFilledMultiColor(
        ImVec2(0, 0.18f * h), ImVec2(w, 0.62f * h), Rgba(Vec3(0.55f, 0.22f, 0.12f), 1.0f),
        Rgba(Vec3(0.95f, 0.55f, 0.2f), 1.0f), Rgba(Vec3(0.95f, 0.55f, 0.2f), 1.0f),
        Rgba(Vec3(0.55f, 0.22f, 0.12f), 1.0f));
    ScreenRect icon{0.5f * w - 70.0f * s, 0.22f * h, 140.0f * s, 140.0f * s};
    DrawSprite(list, o->rewarded ? "video" : "car", icon, Vec3(0.1f), 0.9f);
    ScreenRect head{0.0f, 0.46f * h, w, 80.0f * s};
    DrawLabel(list, o->headline.c_str(), head, 64.0f * s, Vec3(1.0f), 1.0f, 0);
    ScreenRect body{0.0f, 0.66f * h, w, 40.0f * s};
    DrawLabel(list, o->body.c_str(), body, 28.0f * s, Vec3(0.92f), 1.0f, 0);
    ScreenRect tag{24.0f * s, 24.0f * s, 300.0f * s, 36.0f * s};
    DrawLabel(list, o->rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT", tag, 22.0f * s, kAdAccent,
              1.0f, -1);

    // Progress of the countdown along the bottom edge.
    float t = o->length > 0.0 ? static_cast<float>(std::min(1.0, o->elapsed / o->length)) : 1.0f;
    list.AddRectFilled(ImVec2(0, h - 8.0f * s), ImVec2(w * t, h), Rgba(kAdAccent, 1.0f));

    AdOverlayButtons buttons = AdOverlayLayout(width, height);
    auto hot = [&](const ScreenRect& r) { return r.Contains(mouse); };
    if (o->canClose) {
        const ScreenRect& r = buttons.close;
        Vec3 c = hot(r) ? Vec3(1.0f) : Vec3(0.85f);
        list.AddCircleFilled(ImVec2(r.x + 0.5f * r.width, r.y + 0.5f * r.height), 0.5f * r.width,
                             Rgba(Vec3(0.0f), 0.6f), 32);
        ScreenRect inner{r.x + 0.2f * r.width, r.y + 0.2f * r.height, 0.6f * r.width,
                         0.6f * r.height};
        DrawSprite(list, "close", inner, c, 1.0f);
    } else {
        // Rounded up, so 2.1 seconds left shows 3 and 0 appears only once nothing remains. The
        // number sits in the close button's place until the ad can be closed.
        std::string count = std::to_string(static_cast<int>(std::ceil(o->remaining())));
        const ScreenRect& r = buttons.close;
        list.AddCircle(ImVec2(r.x + 0.5f * r.width, r.y + 0.5f * r.height), 0.45f * r.width,
                       Rgba(Vec3(0.9f), 0.9f), 32, 3.0f * s);
        DrawLabel(list, count.c_str(), r, 30.0f * s, Vec3(0.95f), 1.0f, 0);
    }
    if (o->canSkip) {
        const ScreenRect& r = buttons.skip;
        list.AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                           Rgba(hot(r) ? Vec3(0.3f) : Vec3(0.18f), 0.9f), 10.0f * s);
        DrawLabel(list, "Skip video", r, 28.0f * s, Vec3(0.95f), 1.0f, 0);
    }
}

}  // namespace dustrun
