#include "platform/ui/button.h"

#include "platform/core/scene.h"

namespace dustrun {

void Button::Run(const CallList& list) {
    // A handler may rewire or switch off this button: run a copy of the list. Scene loads and
    // destroys wait for the end of the frame, so the button outlives its handlers.
    CallList calls = list;
    for (const BoundCall& call : calls) call.Invoke();
}

bool Button::CanInteract() const { return interactable && running(); }

void Button::Click() {
    if (CanInteract()) Run(onClick);
}

void Button::Press() {
    if (pressed_ || !CanInteract()) return;
    pressed_ = true;
    Run(onPress);
}

void Button::Release() {
    if (!pressed_) return;
    pressed_ = false;
    Run(onRelease);
}

void Button::OnStopRunning() {
    // While the scene unloads its targets are going too; just forget the hold.
    if (!scene().live()) {
        pressed_ = false;
        return;
    }
    Release();
}

}  // namespace dustrun
