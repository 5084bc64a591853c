#pragma once
// The settings' Keys page: each driving action with two keyboard and two gamepad slots. A slot
// pressed listens for the next key (or pad button, trigger or stick push) and binds it; an input
// bound to another action moves here and the message says from where. Escape stops listening;
// so do five seconds without input. "Restore defaults" puts the documented controls back. Every
// change is saved at once and is what the next level drives with.
#include <vector>

#include "platform/core/component.h"
#include "platform/input/control_bindings.h"

namespace dustrun {

class Text;

class ControlBindingsPanel : public Component {
  public:
    // ---- designer ----
    // Captions of the slots, action by action (DriveAction order), each action's two key slots
    // then its two pad slots.
    std::vector<Ref<Text>> slots;
    Ref<Text> message;
    float listenSeconds = 5.0f;  // how long a slot waits for an input, real seconds

    void Start() override;
    void OnStopRunning() override { StopListening(""); }
    void Update() override;

    void listen(int slot);
    void restoredefaults();
    void Show();

  private:
    void Capture();
    void StopListening(const char* why);
    void Keep();

    ControlBindings bindings_;
    int listening_ = -1;          // the slot waiting for an input, or -1
    int listenFrames_ = 0;        // frames since it started: the press that started it is no input
    double listenStarted_ = 0.0;  // real-time clock, s
};

}  // namespace dustrun
