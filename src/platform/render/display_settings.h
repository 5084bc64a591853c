#pragma once
// The display: render-resolution scale and the frame-rate target, as the game sets them. The
// window itself keeps its size; the scene is drawn into a smaller image and scaled up to it.
//
// Resolution: resolutionScale 0 (or 1 and above) draws at the window's native size; 0.5 draws
// at half width and height. SetResolution(w, h) asks for a size in pixels of the display
// (engine screen size): 0 x 0 keeps the native size.
//
// Frame rate: the engine's targetFrameRate caps the frame rate when above 0 (the "fps" setting
// stores 30 or 60); 0 or below leaves it to vsync.
namespace dustrun {

struct RenderSize {
    int width = 0, height = 0;  // pixels
    bool operator==(const RenderSize&) const = default;
};

class DisplaySettings {
  public:
    // 0 native, else the share of the native size drawn, 0 < scale < 1.
    float resolutionScale() const { return resolutionScale_; }
    // Values outside (0, 1) mean native; not finite counts as native.
    void SetResolutionScale(float scale);
    // A size asked for in display pixels, where the display is `screenWidth` x `screenHeight`;
    // 0 or less in either keeps the native size. Sets the scale to the smaller of the two ratios.
    void SetResolution(int width, int height, int screenWidth, int screenHeight);
    bool fullScreen = true;  // recorded; the desktop window stays a window

    // The image size the scene is drawn at for a window of `native` pixels: at least 1 x 1.
    RenderSize RenderTargetSize(RenderSize native) const;

  private:
    float resolutionScale_ = 0.0f;
};

}  // namespace dustrun
