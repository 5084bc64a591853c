#pragma once
// Post-processing: named profiles of full-screen passes (colour grading, bloom, vignette) and
// the volume component that picks the profile a scene is seen through. The built-in profiles:
//   "None"      no passes at all (the frame as drawn)
//   "Warm"      warmer white balance, a little more saturation, soft bloom on bright areas
//   "Contrast"  strong contrast and saturation, a dark vignette, slight bloom
// Profiles only run at quality levels whose postProcessing is on.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class TypeRegistry;

struct PostProcessProfile {
    std::string name;
    bool enabled = true;          // false: no passes (the "None" profile)
    float exposure = 1.0f;        // multiplies the colour before grading
    float contrast = 1.0f;        // around mid grey; 1 unchanged
    float saturation = 1.0f;      // 0 grey, 1 unchanged
    Vec3 colorFilter{1.0f};       // multiplies the colour, RGB (white balance)
    float bloomIntensity = 0;     // added glow of bright areas, 0 none
    float bloomThreshold = 0.8f;  // brightness (0..1) above which areas glow
    float vignette = 0.0f;        // darkening toward the corners, 0 none, 1 black corners
};

// The built-in profiles above, "None" first.
const std::vector<PostProcessProfile>& PostProcessProfiles();
// The profile of that name, or null.
const PostProcessProfile* FindPostProcessProfile(const std::string& name);

// The scene's post-processing: the first enabled volume of a scene decides its profile.
class PostProcessVolume : public Component {
  public:
    // ---- designer ----
    std::string profile = "None";  // a profile name

    // Uses the named profile from the next frame; an unknown name is logged and changes nothing.
    void SetProfile(const std::string& name);
    // The profile in use ("None" when the name is unknown).
    const PostProcessProfile& activeProfile() const;

    void OnStartRunning() override;
    void OnStopRunning() override;
};

// PostProcessVolume.
void RegisterPostProcessTypes(TypeRegistry& registry);

}  // namespace dustrun
