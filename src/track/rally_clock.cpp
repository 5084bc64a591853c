/*
 * Shows a rally's remaining time, rewriting the label only when the whole second changes.
 */
#include "track/rally_clock.h"

#include <cmath>
#include <cstdio>

#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "track/rallyscript.h"

namespace dustrun {

void RallyClock::Format(float secondsLeft, char (&out)[16]) {
    int s = secondsLeft > 0.0f ? static_cast<int>(std::ceil(secondsLeft)) : 0;
    if (s > 5999) s = 5999;  // 99:59, as wide as the label goes
    std::snprintf(out, sizeof out, "%d:%02d", s / 60, s % 60);
}

void RallyClock::Update() {
    if (!finish || !label) return;
    // shown_ starts at -1, so the label is written once even if the run is already decided; after
    // that it holds.
    if (finish->endgame && shown_ >= 0) return;
    // Until the clock starts, the full limit is shown.
    float left = finish->starttimer ? finish->timer - static_cast<float>(scene().time().Now())
                                    : finish->completetimeinseconds;
    int whole = left > 0.0f ? static_cast<int>(std::ceil(left)) : 0;
    if (whole == shown_) return;
    shown_ = whole;
    char text[16];
    Format(left, text);
    label->text = text;
}

}  // namespace dustrun
