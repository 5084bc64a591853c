/*
 * Holds a fixed table of looks and lets a volume choose one by name. A volume stores only the
 * name, so activeProfile() searches the table again on each call and an entry's name is its key.
 * While running, the volume sits in the scene's RenderWorld, and the one that joined first decides
 * the look.
 */
#include "platform/render/post_processing.h"

#include "platform/core/kept_heap.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/render/render_world.h"

namespace dustrun {

const std::vector<PostProcessProfile>& PostProcessProfiles() {
    // Declared ahead of the static so that it is alive while the first call runs the initialiser.
    KeptHeap::Outside outside;  // made once for the process
    static const std::vector<PostProcessProfile> profiles = [] {
        PostProcessProfile none;
        none.name = "None";
        none.enabled = false;

        PostProcessProfile warm;
        warm.name = "Warm";
        warm.exposure = 1.05f;
        warm.contrast = 1.08f;
        warm.saturation = 1.12f;
        warm.colorFilter = Vec3(1.08f, 1.0f, 0.86f);
        warm.bloomIntensity = 0.45f;
        warm.bloomThreshold = 0.72f;
        warm.vignette = 0.18f;

        PostProcessProfile contrast;
        contrast.name = "Contrast";
        contrast.exposure = 1.0f;
        contrast.contrast = 1.4f;
        contrast.saturation = 1.25f;
        contrast.colorFilter = Vec3(0.98f, 1.0f, 1.04f);
        contrast.bloomIntensity = 0.2f;
        contrast.bloomThreshold = 0.85f;
        contrast.vignette = 0.45f;
        // "None" has to stay first, because activeProfile() falls back to front().
        return std::vector<PostProcessProfile>{none, warm, contrast};
    }();
    return profiles;
}

// The match is exact: "warm" does not find "Warm". The pointer leads into the static table, which
// is const, so callers may keep it.
const PostProcessProfile* FindPostProcessProfile(const std::string& name) {
    for (const PostProcessProfile& p : PostProcessProfiles())
        if (p.name == name) return &p;
    return nullptr;
}

void PostProcessVolume::SetProfile(const std::string& name) {
    if (!FindPostProcessProfile(name)) {
        DebugLog::Write("PostProcessVolume: no profile named \"" + name + "\"");
        return;
    }
    profile = name;
}

const PostProcessProfile& PostProcessVolume::activeProfile() const {
    const PostProcessProfile* p = FindPostProcessProfile(profile);
    // The name can still be unknown here, since the public field can be set without SetProfile's
    // check.
    return p ? *p : PostProcessProfiles().front();
}

void PostProcessVolume::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void PostProcessVolume::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

void RegisterPostProcessTypes(TypeRegistry& r) {
    r.AddComponentType<PostProcessVolume>("PostProcessVolume")
        .FIELD_OF(PostProcessVolume, profile)
        .METHOD_OF(PostProcessVolume, SetProfile);
}

}  // namespace dustrun
