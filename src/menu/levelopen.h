#pragma once
// The level opener on the menu's scene object: saves the race mode and launches a scene by build
// index behind the loading panel.
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace dustrun {

class SceneObject;

class levelopen : public Component {
  public:
    // ---- designer ----
    bool enbaleopen = true;  // false: the panel shows and "currentlevel" is saved, nothing loads
    Ref<SceneObject> loadingcanvas;

    void setracemode(std::string racemode);
    void openlevel(int levelindex);

  private:
    Routine LoadAfterAFrame(int levelindex);
};

// Saves "currentlevel" = 0 when its scene starts.
class levelselectscript : public Component {
  public:
    void Start() override;
};

}  // namespace dustrun
