#pragma once
// The buttons that watch a run again: the end panel's "Replay" (the run just finished) and the
// menu's replays (the last run of each mode and the ghosts). A button asks the window to play a
// file; one with nothing to play says so on its label instead. On the end panel it shows only
// once the race has ended, not on the pause panel that shares it.
#include <string>

#include "platform/core/component.h"

namespace dustrun {

class SceneObject;
class Text;
class Toggle;
class levelmanagerscript;

class WatchReplay : public Component {
  public:
    // ---- designer ----
    Ref<levelmanagerscript> level;  // on the end panel: shown once its race has ended
    Ref<SceneObject> button;        // what is shown or hidden with the race's end
    Ref<Text> message;              // where "nothing to watch" is said; may be none
    Ref<Toggle> anycar;  // the menu's: race a best run made with another car too; may be none

    // ---- run-time state ----
    std::string requested;  // the last file asked for, for scenarios

    // "last": the last run of the mode being played (or last chosen); "last-MODE": that mode's
    // last run; "best-MODE": its ghost.
    void watch(const std::string& what);
    // Saves whether a ghost drives when its run was made with another car.
    void anycarghost(bool on);

    void Start() override;
    void Update() override;
};

}  // namespace dustrun
