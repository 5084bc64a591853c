#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace dustrun {

void Button::Run(const CallList& list) {
    // A handler may switch the button off, and outside a frame a scene load happens at once and
    // frees the button with its scene: run a copy, touch no member, and stop once the scene has
    // gone (the rest of the list pointed into it).
    CallList calls = list;
    SceneManager& scenes = engine().scenes();
    const Scene* home = &scene();
    bool current = scenes.current() == home;
    for (const BoundCall& call : calls) {
        if (current && scenes.current() != home) return;
        call.Invoke();
    }
}

bool Button::CanInteract() const { return interactable && isActiveAndEnabled(); }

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

void Button::OnDisable() {
    // While the scene unloads its targets are going too; just forget the hold.
    if (!scene().live()) {
        pressed_ = false;
        return;
    }
    Release();
}

}  // namespace dustrun
