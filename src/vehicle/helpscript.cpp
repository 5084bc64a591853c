/*
 * Prepares the player's car from the save store, then looks after its respawning. Start copies
 * level, upgrades and control settings into the controller and input components and takes the
 * starting pose as the first respawn point. Checkpoint triggers then replace that point, while
 * water, the reset button and the checks in PhysicsStep all return the car to it through PutBack.
 */
#include "vehicle/helpscript.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/terrain.h"
#include "platform/save/save_store.h"
#include "profile/build_index.h"
#include "profile/car_record.h"
#include "profile/save_keys.h"
#include "tags/tags.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/world_floor.h"

namespace dustrun {
namespace {

constexpr float kDriftTraction = -0.4f;  // the drift map's tyres, whatever the upgrade

}  // namespace

void helpscript::Start() {
    SaveStore& save = engine().save();
    currentlevel = save.LoadInt(savekey::kCurrentLevel);
    if (buildindex::IsMenu(currentlevel)) {
        // The showroom car is for looking at.
        canvs->SetActive(false);
        script4car->drivable = false;
    }
    script4car->currentlevel = currentlevel;
    // Until a checkpoint is passed, a reset returns the car to where it was created.
    checkposition = transform().position();
    checkrotation = transform().rotation();
    LoadUpgrades(script4car->carindex);
    carcontrol->steeringassist = save.LoadBool(savekey::kSteeringAssist);
    carcontrol->steeringcon = save.LoadFloat(savekey::kSteeringSens);
    carcontrol->conmethod = save.LoadString(savekey::kConMode);
    probe->SetEnabled(save.LoadBool(savekey::kReflection));
    worldfloor_ = WorldFloor(scene());
    terrain_ = scene().FindFirst<Terrain>();
    // Must follow LoadUpgrades, which writes the saved traction into the same field and would
    // otherwise overwrite the drift value.
    if (currentlevel == buildindex::kDriftMap) script4car->tractionmodifire = kDriftTraction;
}

// The index must lie inside the saved list: with 3 records, 0 to 2 are accepted. For any other
// index the modifiers keep the values they already had.
void helpscript::LoadUpgrades(int carindex) {
    std::vector<CarRecord> cars = LoadCars(engine().save());
    if (carindex < 0 || carindex >= static_cast<int>(cars.size())) {
        // The garage and the catalogue disagree: drive the car as built rather than guess.
        DebugLog::Write("helpscript: \"carsdata\" holds " + std::to_string(cars.size()) +
                        " records, none for car " + std::to_string(carindex) +
                        "; the car runs without upgrades");
        return;
    }
    const CarRecord& r = cars[static_cast<std::size_t>(carindex)];
    script4car->torquemodifire = r.torque;
    script4car->topspeedmodifire = r.speed;
    script4car->brakesmodifire = r.brakes;
    script4car->tractionmodifire = r.traction;
    script4car->downforcemodifire = r.downforce;
}

// The world floor is tested first, so at most one put-back happens per step. The ground test is
// skipped in scenes without terrain.
void helpscript::PhysicsStep() {
    // Off the map and falling: back on the last checkpoint, as in water.
    if (car->transform().position().y < worldfloor_) {
        DebugLog::Write(
            "helpscript: the car fell below the world floor; back to the last "
            "checkpoint");
        PutBack();
        car->SetAngularVelocity(Vec3(0.0f));  // a tumbling fall does not go on at the checkpoint
    } else if (terrain_ && ThroughGround(*terrain_, car->transform().position())) {
        DebugLog::Write("helpscript: the car fell through the ground; back to the last checkpoint");
        PutBack();
        car->SetAngularVelocity(Vec3(0.0f));
    }
}

void helpscript::OnOverlapBegin(Collider& other) {
    SceneObject& o = other.object();
    if (o.HasTag(tag::kCheckpoint))
        PassCheckpoint(o);
    else if (o.HasTag(tag::kWater))
        PutBack();
}

// The respawn point moves even when the checkpoint was passed before, so driving back through an
// old one makes it current again. Only the list of distinct checkpoints ignores the repeat.
void helpscript::PassCheckpoint(SceneObject& checkpoint) {
    const Vec3 at = checkpoint.transform().position();
    checkposition = at;
    checkrotation = checkpoint.transform().rotation();
    for (SceneObject* passed : checkpositions) {
        if (!passed) continue;  // a checkpoint destroyed since
        Vec3 d = passed->transform().position() - at;
        // Comparing squared lengths gives the same answer as comparing distances, without a square
        // root.
        if (glm::dot(d, d) < kSamePlace * kSamePlace) return;
    }
    checkpositions.push_back(&checkpoint);
}

void helpscript::carReset() {
    // Counted here and not in PutBack, which water and falls also use.
    ++resetPresses_;
    PutBack();
}

// Clears only the linear velocity; callers that must also stop the spin do so afterwards.
void helpscript::PutBack() {
    car->Teleport(checkposition, checkrotation);
    car->SetVelocity(Vec3(0.0f));
}

}  // namespace dustrun
