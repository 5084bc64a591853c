/*
 * Puts the player's car into a level and relays the touch buttons to it. Start reads the saved
 * level number: a driving level gets the chosen car at the start pose of the saved mode, the menu
 * gets one at the spawner itself, and other levels get none. SpawnForMode also fills controller
 * and helper, through which the button methods work, so a press before that, or in the menu, does
 * nothing.
 */
#include "vehicle/spawnscript.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "profile/build_index.h"
#include "profile/save_keys.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/desktop_drive_keys.h"
#include "vehicle/helpscript.h"
#include "vehicle/pad_rumble.h"

namespace dustrun {
namespace {

// In the order the saved mode is compared.
constexpr const char* kModes[] = {"freeroam", "race", "rally", "lap", "drift"};

}  // namespace

void spawnscript::Start() {
    // A level left paused must not start paused.
    engine().time().timeScale = 1.0f;
    currentlevel = engine().save().LoadInt(savekey::kCurrentLevel);
    if (buildindex::IsDrivingLevel(currentlevel)) {
        SpawnForMode();
    } else if (currentlevel == buildindex::kMenu) {
        // The showroom car: nothing here refers to it again.
        scene().Clone(*ChosenCar(), transform().position(), transform().rotation());
    }
}

// The saved number is checked before it is used as an index: with three cars 0 to 2 pass, while -1
// or 3 is logged and gives car 0. The list must not be empty, since front() on an empty vector is
// undefined.
TemplateRef spawnscript::ChosenCar() {
    int index = engine().save().LoadInt(savekey::kCurrentCar);
    if (index >= 0 && index < static_cast<int>(cars.size()))
        return cars[static_cast<std::size_t>(index)];
    DebugLog::Write("spawnscript: saved car " + std::to_string(index) + " is not in the list of " +
                    std::to_string(cars.size()) + " cars; creating car 0");
    return cars.front();
}

void spawnscript::SpawnForMode() {
    SaveStore& save = engine().save();
    // Stays empty unless the saved text equals one of the known names exactly, case included, so
    // an empty mode afterwards means an unknown one.
    std::string mode;
    for (const char* name : kModes)
        if (save.LoadString(savekey::kMode) == name) {
            mode = name;
            break;
        }
    bool known = !mode.empty();
    if (!known) {
        // Nothing else in the level would ever release the car: let it roam.
        DebugLog::Write("spawnscript: unknown mode \"" + save.LoadString(savekey::kMode) +
                        "\"; the car starts as in free roam, drivable");
        // known stays false, which is how the drivable test further down tells this fallback from
        // a saved "freeroam".
        mode = "freeroam";
    }

    // The spawner's own pose is the default and the one free roam keeps; the other modes replace
    // it.
    SceneObject* start = &object();
    if (mode == "race")
        start = racespawnpoint;
    else if (mode == "rally")
        start = rallyspawnpoint;
    else if (mode == "lap" || mode == "drift")
        start = lapspawnpoint;

    spawnedcar =
        scene().Clone(*ChosenCar(), start->transform().position(), start->transform().rotation());

    // Written in both directions: a template that has drivable set is still held back in a known
    // mode other than drift, until something else releases it.
    if (auto* controllerOfCar = spawnedcar->Find<CarController>())
        controllerOfCar->drivable = mode == "drift" || !known;
    controller = spawnedcar->Find<CarUserControl>();
    helper = spawnedcar->FindInChildren<helpscript>(true);
    if (controller) controller->steering = steering;
    // The desktop's keys and gamepad drive the level's car through the same handlers.
    if (!spawnedcar->Find<DesktopDriveKeys>()) spawnedcar->Add<DesktopDriveKeys>();
    // Added only when the car has none, so a template that carries its own tuned component keeps
    // it and the pad is not driven twice.
    if (!spawnedcar->Find<PadRumble>()) spawnedcar->Add<PadRumble>();
}

// Keeps the null check in one place for the twelve plain forwarders. accelrate(), for example,
// passes the address of CarUserControl::accelrate, which is then called on the current car; a
// handler must take no arguments and return nothing to fit.
void spawnscript::Forward(void (CarUserControl::*handler)()) {
    if (controller) (controller->*handler)();
}

void spawnscript::accelrate() { Forward(&CarUserControl::accelrate); }
void spawnscript::notaccelrate() { Forward(&CarUserControl::notaccelrate); }
void spawnscript::brake() { Forward(&CarUserControl::brake); }
void spawnscript::notbrake() { Forward(&CarUserControl::notbrake); }
void spawnscript::hbrake() { Forward(&CarUserControl::hbrake); }
void spawnscript::nothbrake() { Forward(&CarUserControl::nothbrake); }
void spawnscript::lturn() { Forward(&CarUserControl::lturn); }
void spawnscript::lcentr() { Forward(&CarUserControl::lcentr); }
void spawnscript::rturn() { Forward(&CarUserControl::rturn); }
void spawnscript::rcentr() { Forward(&CarUserControl::rcentr); }
void spawnscript::switchcamera() { Forward(&CarUserControl::switchcamera); }
void spawnscript::rearcam() { Forward(&CarUserControl::rearcam); }

// The reset belongs to the helper and not to the controller, so it cannot go through Forward and
// checks its own reference.
void spawnscript::Resetcar() {
    if (helper) helper->carReset();
}

}  // namespace dustrun
