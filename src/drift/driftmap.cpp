/*
 * Scores sliding on the drift map and pays for it. Start finds the spawned car and its watched
 * wheel, so the spawner must have started first; PhysicsStep then adds to three running sums while
 * the wheel slips and pays the unpaid one once the slide ends. doublereward works on a separate
 * sum, so the bonus video and the normal payout don't disturb each other.
 */
#include "drift/driftmap.h"

#include <cmath>
#include <string>

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/wheel.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"
#include "settings/steering_buttons.h"
#include "vehicle/car_controller.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

bool AddMoney(SaveStore& save, float amount) {
    return save.SaveFloat(savekey::kMoney, save.LoadFloat(savekey::kMoney) + amount);
}

}  // namespace

void driftmap::Start() {
    const std::string conmode = engine().save().LoadString(savekey::kConMode);
    if (carspawner->spawnedcar) {
        car = carspawner->spawnedcar->Find<CarController>();
        if (car) rearleft = car->m_Wheels[3];
    }
    HideUnusedSteering(conmode, *leftbut, *rightbut, *steeringbut);
}

void driftmap::PhysicsStep() {
    if (!rearleft || !car) return;
    WheelHit hit;
    // A wheel off the ground counts as no slip, so a jump ends the slide.
    const float slip = rearleft->GetGroundHit(hit) ? hit.sidewaysSlip : 0.0f;
    if (std::fabs(slip) > kDriftSlip) {
        // At 50 mph each sliding step earns 3.
        const float earned = car->CurrentSpeed() * kRatePerMph;
        totaldriftreward += earned;
        roundoffreward = CeilToInt(totaldriftreward);
        tempreward += earned;
        driftreward->text = "Drift Bonus Rs." + std::to_string(roundoffreward);
        moneytoreward += earned;
        // A new slide allows another try at a payment that failed.
        payfailed = false;
    } else if (tempreward > kPayAbove && !payfailed) {
        // Unpaid money stays for the end of the next slide rather than being tried every step.
        payfailed = !AddMoney(engine().save(), static_cast<float>(CeilToInt(tempreward)));
        if (!payfailed) tempreward = 0.0f;
    }
}

void driftmap::doublereward() {
    // Not paid, not announced; the store's notice says why and the sum stays for another video.
    if (!AddMoney(engine().save(), moneytoreward)) return;
    totaldriftreward += moneytoreward;
    roundoffreward = CeilToInt(totaldriftreward);
    driftreward->text =
        "Drift Bonus Rs." + std::to_string(roundoffreward) + " Yor reward is doubled !";
    // Cleared so that the next doubling covers just what is earned after this one.
    moneytoreward = 0.0f;
}

}  // namespace dustrun
