#include "menu/levelopen.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "profile/save_keys.h"

namespace dustrun {

void levelopen::setracemode(std::string racemode) {
    engine().save().SaveString(savekey::kMode, racemode);
}

void levelopen::openlevel(int levelindex) {
    loadingcanvas->SetActive(true);
    engine().save().SaveInt(savekey::kCurrentLevel, levelindex);
    if (enbaleopen) scene().StartRoutine(*this, LoadAfterAFrame(levelindex));
}

// The panel is drawn once before the menu goes, as an asynchronous load would show it.
Routine levelopen::LoadAfterAFrame(int levelindex) {
    co_await NextFrame();
    // A scene this build does not have leaves the game in the menu instead of stopping it.
    if (!engine().assets().BuildList().count(levelindex)) {
        DebugLog::Write("levelopen: scene " + std::to_string(levelindex) +
                        " is not in the build list");
        co_return;
    }
    engine().scenes().Load(levelindex);
}

void levelselectscript::Start() { engine().save().SaveInt(savekey::kCurrentLevel, 0); }

}  // namespace dustrun
