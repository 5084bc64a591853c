/*
 * Turns an icon's name into a few ImGui lines, discs, boxes and triangles. DrawSprite centres the
 * largest square that fits the rect, sets up a Pen for it, and the branch for the name draws in
 * 0..1 coordinates that the Pen scales to pixels. Shapes are painted in call order, so details in
 * a darker shade must come after the body they lie on. Nothing is kept between calls.
 */
#include "desktop/ui_sprites.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace dustrun {
namespace {

// Channels are clamped to 0..1 before packing, so a colour brighter than 1 paints as full.
ImU32 Rgba(Vec3 c, float a) {
    auto f = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return ImGui::ColorConvertFloat4ToU32(ImVec4(f(c.x), f(c.y), f(c.z), f(a)));
}

// Icon space: a square of side 1 centred in the rect, (0,0) top-left.
struct Pen {
    ImDrawList& l;
    // The square's top-left corner in window pixels; `s` is its side, also in pixels.
    ImVec2 o;
    float s;
    ImU32 c;
    // With the corner at (100, 50) and a side of 40, P(0.5, 0.25) is (120, 60). Y grows downwards.
    ImVec2 P(float x, float y) const { return ImVec2(o.x + x * s, o.y + y * s); }
    // Strokes get at least one pixel, so thin lines survive in small icons: 0.06 of a 10-pixel
    // icon would be 0.6 and is drawn as 1.
    float W(float w) const { return std::max(1.0f, w * s); }
    void Line(float x0, float y0, float x1, float y1, float w) const {
        l.AddLine(P(x0, y0), P(x1, y1), c, W(w));
    }
    void Circle(float x, float y, float r, float w) const {
        l.AddCircle(P(x, y), r * s, c, 40, W(w));
    }
    void Disc(float x, float y, float r) const { l.AddCircleFilled(P(x, y), r * s, c, 40); }
    void Box(float x0, float y0, float x1, float y1, float round) const {
        l.AddRectFilled(P(x0, y0), P(x1, y1), c, round * s);
    }
    void Frame(float x0, float y0, float x1, float y1, float round, float w) const {
        l.AddRect(P(x0, y0), P(x1, y1), c, round * s, 0, W(w));
    }
    void Tri(float x0, float y0, float x1, float y1, float x2, float y2) const {
        l.AddTriangleFilled(P(x0, y0), P(x1, y1), P(x2, y2), c);
    }
};

void Wheel(const Pen& p) {
    p.Circle(0.5f, 0.5f, 0.4f, 0.09f);
    p.Disc(0.5f, 0.5f, 0.1f);
    // One spoke bar runs right across and the next line goes from the hub to the bottom, which
    // leaves the upper half open.
    p.Line(0.1f, 0.5f, 0.9f, 0.5f, 0.08f);
    p.Line(0.5f, 0.5f, 0.5f, 0.9f, 0.08f);
}

void Car(const Pen& p) {
    p.Box(0.08f, 0.45f, 0.92f, 0.7f, 0.06f);
    p.Box(0.25f, 0.28f, 0.72f, 0.5f, 0.08f);
    p.Disc(0.28f, 0.72f, 0.11f);
    p.Disc(0.72f, 0.72f, 0.11f);
}

void Gear(const Pen& p) {
    for (int i = 0; i < 8; ++i) {
        // Eight teeth, 45 degrees apart, each a short thick line from radius 0.26 out to 0.44.
        float a = static_cast<float>(i) * 3.14159265f / 4.0f;
        p.Line(0.5f + 0.26f * std::cos(a), 0.5f + 0.26f * std::sin(a), 0.5f + 0.44f * std::cos(a),
               0.5f + 0.44f * std::sin(a), 0.13f);
    }
    // The ring's stroke covers radii of about 0.18 to 0.30, so it overlaps the teeth's inner ends
    // and leaves no gap between them.
    p.Circle(0.5f, 0.5f, 0.24f, 0.12f);
}

}  // namespace

bool DrawSprite(ImDrawList& list, std::string_view name, const ScreenRect& rect, Vec3 color,
                float alpha) {
    // The shorter side sets the size, so icons are not stretched: a 100 x 40 rect gives a 40-pixel
    // square starting 30 pixels in from the left.
    float side = std::min(rect.width, rect.height);
    Pen p{list, ImVec2(rect.x + 0.5f * (rect.width - side), rect.y + 0.5f * (rect.height - side)),
          side, Rgba(color, alpha)};
    if (name == "steering") {
        Wheel(p);
    } else if (name == "touch") {
        // Two arrow buttons under a fingertip.
        p.Frame(0.05f, 0.3f, 0.45f, 0.75f, 0.08f, 0.06f);
        p.Frame(0.55f, 0.3f, 0.95f, 0.75f, 0.08f, 0.06f);
        // The first triangle's tip is at x = 0.15 and points left; the second mirrors it and
        // points right.
        p.Tri(0.32f, 0.4f, 0.32f, 0.65f, 0.15f, 0.525f);
        p.Tri(0.68f, 0.4f, 0.68f, 0.65f, 0.85f, 0.525f);
        p.Disc(0.5f, 0.18f, 0.08f);
    } else if (name == "tilt") {
        // A phone held at an angle with arrows either side.
        ImVec2 c = p.P(0.5f, 0.5f);
        // About 20 degrees, in radians.
        float a = 0.35f, cs = std::cos(a), sn = std::sin(a);
        // Takes an offset from the icon's centre in icon units, turns it, then scales it to
        // pixels. As y grows downwards the turn looks clockwise, so the phone's top leans right. P
        // can't be used for these points because it doesn't rotate.
        auto R = [&](float x, float y) {
            return ImVec2(c.x + (x * cs - y * sn) * side, c.y + (x * sn + y * cs) * side);
        };
        list.AddQuad(R(-0.18f, -0.34f), R(0.18f, -0.34f), R(0.18f, 0.34f), R(-0.18f, 0.34f), p.c,
                     p.W(0.07f));
        // Placed through R as well, so the dot near the phone's lower end stays on its axis when
        // the angle changes.
        list.AddCircleFilled(R(0.0f, 0.26f), 0.035f * side, p.c);
        p.Line(0.05f, 0.2f, 0.05f, 0.8f, 0.05f);
        // The tip at y = 0.12 is above the base, so the left arrow points up; the right one, with
        // its tip at 0.88, points down.
        p.Tri(0.0f, 0.25f, 0.1f, 0.25f, 0.05f, 0.12f);
        p.Line(0.95f, 0.2f, 0.95f, 0.8f, 0.05f);
        p.Tri(0.9f, 0.75f, 1.0f, 0.75f, 0.95f, 0.88f);
    } else if (name == "coin") {
        p.Disc(0.5f, 0.5f, 0.42f);
        // A copy of the pen draws on the same list, so changing its colour leaves `p` as it was.
        Pen q = p;
        // Darkened to 60% at the same alpha, so the inner ring and bar show against the disc.
        q.c = Rgba(color * 0.6f, alpha);
        q.Circle(0.5f, 0.5f, 0.32f, 0.06f);
        q.Line(0.5f, 0.3f, 0.5f, 0.7f, 0.09f);
    } else if (name == "car") {
        Car(p);
    } else if (name == "trophy") {
        p.Box(0.28f, 0.12f, 0.72f, 0.45f, 0.18f);
        // The handles are rings partly over the cup; in the shared colour just their outer halves
        // stand out.
        p.Circle(0.25f, 0.28f, 0.1f, 0.06f);
        p.Circle(0.75f, 0.28f, 0.1f, 0.06f);
        p.Box(0.45f, 0.45f, 0.55f, 0.72f, 0.0f);
        p.Box(0.3f, 0.72f, 0.7f, 0.85f, 0.03f);
    } else if (name == "gear" || name == "settings") {
        // Two names share this icon, so a change to Gear shows under both.
        Gear(p);
    } else if (name == "engine") {
        p.Box(0.2f, 0.3f, 0.8f, 0.75f, 0.05f);
        p.Box(0.35f, 0.18f, 0.65f, 0.3f, 0.02f);
        p.Box(0.08f, 0.42f, 0.2f, 0.62f, 0.02f);
        p.Box(0.8f, 0.45f, 0.92f, 0.6f, 0.02f);
    } else if (name == "brakes") {
        p.Circle(0.5f, 0.5f, 0.36f, 0.1f);
        p.Disc(0.5f, 0.5f, 0.1f);
        p.Box(0.7f, 0.28f, 0.9f, 0.72f, 0.06f);
    } else if (name == "tyre") {
        // The thick stroke fills radii of about 0.28 to 0.44, which leaves a gap before the small
        // inner ring.
        p.Circle(0.5f, 0.5f, 0.36f, 0.16f);
        p.Circle(0.5f, 0.5f, 0.14f, 0.06f);
    } else if (name == "flag") {
        p.Line(0.2f, 0.1f, 0.2f, 0.92f, 0.07f);
        // Paints the 6 cells of 12 where row + col is even. Cells are 0.16 by 0.12, so four
        // columns end at 0.88 and three rows at 0.48, the corner that the frame below uses; change
        // them together.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                if ((row + col) % 2 == 0)
                    p.Box(0.24f + 0.16f * static_cast<float>(col),
                          0.12f + 0.12f * static_cast<float>(row),
                          0.4f + 0.16f * static_cast<float>(col),
                          0.24f + 0.12f * static_cast<float>(row), 0.0f);
        // Closes the outline around the unpainted cells, which show whatever lies behind the icon.
        p.Frame(0.24f, 0.12f, 0.88f, 0.48f, 0.0f, 0.03f);
    } else if (name == "play") {
        p.Tri(0.3f, 0.15f, 0.3f, 0.85f, 0.85f, 0.5f);
    } else if (name == "video") {
        p.Frame(0.08f, 0.22f, 0.92f, 0.78f, 0.1f, 0.07f);
        p.Tri(0.42f, 0.36f, 0.42f, 0.64f, 0.64f, 0.5f);
    } else if (name == "gift") {
        p.Box(0.15f, 0.42f, 0.85f, 0.88f, 0.04f);
        p.Box(0.1f, 0.3f, 0.9f, 0.44f, 0.04f);
        Pen q = p;
        q.c = Rgba(color * 0.55f, alpha);
        // The ribbon runs over both box and lid, so it is drawn after them; the bow's loops go
        // back to `p` and the full colour.
        q.Box(0.45f, 0.3f, 0.55f, 0.88f, 0.0f);
        p.Circle(0.38f, 0.2f, 0.09f, 0.06f);
        p.Circle(0.62f, 0.2f, 0.09f, 0.06f);
    } else if (name == "cart") {
        p.Line(0.05f, 0.2f, 0.2f, 0.2f, 0.07f);
        p.Line(0.2f, 0.2f, 0.3f, 0.65f, 0.07f);
        p.Line(0.3f, 0.65f, 0.85f, 0.65f, 0.07f);
        p.Line(0.85f, 0.65f, 0.92f, 0.32f, 0.07f);
        p.Line(0.92f, 0.32f, 0.24f, 0.32f, 0.07f);
        p.Disc(0.35f, 0.8f, 0.07f);
        p.Disc(0.78f, 0.8f, 0.07f);
    } else if (name == "music") {
        p.Line(0.4f, 0.2f, 0.4f, 0.72f, 0.07f);
        p.Line(0.78f, 0.12f, 0.78f, 0.64f, 0.07f);
        p.Line(0.4f, 0.2f, 0.78f, 0.12f, 0.12f);
        // Each note head is offset to the left of its stem but reaches just past it: 0.3 + 0.12 =
        // 0.42 against a stem at 0.4.
        p.Disc(0.3f, 0.74f, 0.12f);
        p.Disc(0.68f, 0.66f, 0.12f);
    } else if (name == "store") {
        p.Box(0.15f, 0.45f, 0.85f, 0.88f, 0.03f);
        p.Tri(0.1f, 0.45f, 0.5f, 0.12f, 0.9f, 0.45f);
    } else if (name == "close") {
        p.Line(0.22f, 0.22f, 0.78f, 0.78f, 0.12f);
        p.Line(0.78f, 0.22f, 0.22f, 0.78f, 0.12f);
    } else if (name == "left") {
        p.Tri(0.7f, 0.12f, 0.7f, 0.88f, 0.2f, 0.5f);
    } else if (name == "right") {
        p.Tri(0.3f, 0.12f, 0.3f, 0.88f, 0.8f, 0.5f);
    } else {
        // Names must match exactly, case included. Nothing has been drawn at this point, so the
        // caller can put something else in the rect.
        return false;
    }
    return true;
}

}  // namespace dustrun
