/*
 * Starts one of three coroutines when R is pressed, with RandomOrder taking precedence over
 * StartInvisible. Each coroutine switches children through Show and then waits DeltaTime. The
 * child count is read anew at each step, and Show ignores an index out of range, so an empty
 * parent is harmless.
 */
#include "citygen/an_video_view.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace dustrun {

int AN_VideoView::ChildCount() const { return static_cast<int>(transform().children().size()); }

void AN_VideoView::Show(int index, bool on) {
    const auto& children = transform().children();
    if (index >= 0 && index < static_cast<int>(children.size()))
        children[index]->object().SetActive(on);
}

void AN_VideoView::Update() {
    if (!engine().input().GetKeyDown("r")) return;
    if (StartInvisible)
        for (int c = 0; c < ChildCount(); ++c) Show(c, false);
    if (RandomOrder)
        scene().StartRoutine(*this, RandomSequence());
    else if (StartInvisible)
        scene().StartRoutine(*this, ForwardReveal());
    else
        scene().StartRoutine(*this, MovingGap());
}

Routine AN_VideoView::MovingGap() {
    for (int i = 1; i < ChildCount(); ++i) {
        Show(i - 1, true);
        Show(i, false);
        co_await WaitSeconds(DeltaTime);
    }
    // Closes the gap left at the last child.
    Show(ChildCount() - 1, true);
}

Routine AN_VideoView::ForwardReveal() {
    for (int i = 1; i < ChildCount(); ++i) {
        // One child shows at a time, and the last stays visible.
        Show(i - 1, false);
        Show(i, true);
        co_await WaitSeconds(DeltaTime);
    }
}

Routine AN_VideoView::RandomSequence() {
    for (int step = 0; step < Repeat; ++step) {
        // Brings back the child hidden by the previous step; k outlives the routine, so this also
        // holds across runs.
        Show(k, true);
        k = engine().random().Range(0, ChildCount() - 1);
        Show(k, false);
        co_await WaitSeconds(DeltaTime);
    }
}

}  // namespace dustrun
