/*
 * Start records the images and buttons below the object; Update turns pointer activity into one
 * visibility value and scales the images by it.
 */
#include "level/touch_fade.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace dustrun {

void TouchFade::Start() {
    std::vector<Image*> images;
    object().FindAllInChildren(images, true);
    // The designed alpha is kept because Update rewrites the image's alpha each frame; scaling the
    // current value would compound.
    for (Image* i : images) images_.push_back({i, i->alpha});
    std::vector<Button*> buttons;
    object().FindAllInChildren(buttons, true);
    buttons_.assign(buttons.begin(), buttons.end());
    lastEvents_ = engine().input().pointerEvents;
    idleSince_ = scene().time().realtimeSinceStartup;
}

void TouchFade::Update() {
    const double now = scene().time().realtimeSinceStartup;
    bool held = false;
    for (const Button* b : buttons_) held = held || b->pressed();
    const long events = engine().input().pointerEvents;
    if (events != lastEvents_ || held) {
        lastEvents_ = events;
        idleSince_ = now;
        visibility_ = 1.0f;
    } else if (now - idleSince_ > idleSeconds) {
        const float step =
            fadeSeconds > 0.0f ? scene().time().unscaledDeltaTime / fadeSeconds : 1.0f;
        visibility_ = Clamp01(visibility_ - step);
    }
    // At half visibility with a fadedShare of 0.15 the share is 0.575, so a designed alpha of 0.8
    // is drawn at 0.46.
    const float share = fadedShare + (1.0f - fadedShare) * visibility_;
    for (const Entry& e : images_) e.image->alpha = e.alpha * share;
}

}  // namespace dustrun
