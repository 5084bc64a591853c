/*
 * Leaves the images and texts under an object alone for a hold time, then fades them together and
 * deactivates the object. Start records their alphas, which Update scales by one shared fraction.
 */
#include "platform/ui/fade_away.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace dustrun {

void FadeAway::Start() {
    std::vector<Image*> images;
    object().FindAllInChildren(images, true);
    for (Image* i : images) parts_.push_back({i, nullptr, i->alpha});
    std::vector<Text*> texts;
    object().FindAllInChildren(texts, true);
    for (Text* t : texts) parts_.push_back({nullptr, t, t->alpha});
}

void FadeAway::Update() {
    since_ += scene().time().unscaledDeltaTime;
    const double fading = since_ - holdSeconds;
    if (fading <= 0.0) return;
    // With a hold of 2 and a fade of 4, at 3 seconds this is 1 - 1/4 = 0.75, so a recorded alpha
    // of 0.8 shows as 0.6. A zero fade time goes straight to 0.
    shown_ = fadeSeconds > 0.0f ? Clamp01(1.0f - static_cast<float>(fading / fadeSeconds)) : 0.0f;
    for (const Faded& p : parts_) {
        if (p.image) p.image->alpha = p.alpha * shown_;
        if (p.text) p.text->alpha = p.alpha * shown_;
    }
    if (shown_ <= 0.0f) object().SetActive(false);
}

}  // namespace dustrun
