#pragma once
// Draws the laid-out retained UI with ImGui in the game's look: panels with rounded corners,
// buttons with a lit top edge that brighten under the mouse and sink while held, switches,
// slider tracks, drop-down boxes and their open lists, icons, pop-up backdrops, the loading
// panel and the keyboard focus ring; the house banners over the view but under any pop-up's
// dimming, so a modal question dims them with the rest; then the full-screen ad.
#include <vector>

#include "desktop/ui_fonts.h"
#include "platform/ui/ui_layout.h"

struct ImDrawList;

namespace dustrun {

class HouseAdNetwork;
struct HouseAdOverlay;
class UiFocus;
struct ReplayStrip;

// Where the open ad's buttons are, in window pixels.
struct AdOverlayButtons {
    ScreenRect close;
    ScreenRect skip;
};
AdOverlayButtons AdOverlayLayout(int width, int height);

class UiRenderer {
  public:
    void LoadFonts() { fonts_.Load(); }
    void FontsReady() { fonts_.Ready(); }  // before the first ImGui frame
    // Inside an ImGui frame; `hovered` is the button under the mouse, or null. The banners of
    // `ads`, when given, go over the view and under the first pop-up's backdrop.
    void Draw(const std::vector<UiElement>& layout, const Button* hovered,
              const UiFocus* focus = nullptr, const HouseAdNetwork* ads = nullptr, int width = 0,
              int height = 0) const;
    // The banner strips alone, for a frame with no interface.
    void DrawBanners(const HouseAdNetwork& ads, int width, int height) const;
    // The open full-screen ad, over everything else.
    void DrawOpenAd(const HouseAdNetwork& ads, int width, int height, Vec2 mouse) const;
    // The replay's strip along the bottom: time, progress, speed and the keys.
    void DrawReplayStrip(const ReplayStrip& strip, int width, int height) const;

  private:
    void DrawBanners(ImDrawList& list, const HouseAdNetwork& ads, int width, int height) const;
    void DrawText(ImDrawList& list, const UiElement& e) const;
    void DrawLabel(ImDrawList& list, const char* text, const ScreenRect& r, float size, Vec3 color,
                   float alpha, int align) const;
    void DrawDropdownItem(ImDrawList& list, const UiElement& e, bool highlighted) const;
    UiFonts fonts_;
};

}  // namespace dustrun
