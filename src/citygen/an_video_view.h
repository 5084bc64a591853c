#pragma once
// Presents the variants under a parent: R starts a timed sequence that switches its children on
// and off (a moving gap, a forward reveal or a random sequence).
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace dustrun {

class AN_VideoView : public Component {
  public:
    // ---- designer settings ----
    bool StartInvisible = false;  // hide every child when a sequence starts; reveal forward
    float DeltaTime = 0.1f;       // game-seconds between steps
    bool RandomOrder = false;     // random sequence instead
    int Repeat = 500;             // steps of the random sequence

    // ---- run-time state ----
    int k = 0;  // child hidden by the random sequence

    void Update() override;

  private:
    Routine MovingGap();
    Routine ForwardReveal();
    Routine RandomSequence();
    int ChildCount() const;
    void Show(int index, bool on);
};

}  // namespace dustrun
