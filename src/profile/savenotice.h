#pragma once
// The notice a scene shows when the player's progress could not be saved: a save that failed
// and has not been told yet (disk full, read-only folder, ...) opens `window` with the reason in
// `message`; anything else that has to tell the player about the profile calls show(). The game
// goes on behind it.
#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace dustrun {

class SceneObject;
class Text;

class savenotice : public Component {
  public:
    // ---- designer ----
    Ref<SceneObject> window;  // switched on to show the notice
    Ref<Text> message;
    float seconds = 0.0f;  // real seconds the notice stays up; 0 until closed

    // ---- run-time state ----
    double hideat = 0.0;  // real-clock seconds when it goes, 0 for never

    void Update() override;
    void show(std::string text);
    void close();

    // "Your progress could not be saved: the disk is full."
    static std::string FailureText(const std::string& reason);

  private:
    bool told_ = false;  // the text up is one the game gave through show()
};

}  // namespace dustrun
