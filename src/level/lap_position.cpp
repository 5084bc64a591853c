/*
 * Ranks the player live in a lap race and writes the result to a label. Each frame Update
 * refreshes the list of cars, lets them count the checkpoint they have reached and ranks the
 * player from those counts; once the race has ended the place comes from the finish line instead.
 * The list keeps the player at index 0, and both TrackCars and Place rely on that.
 */
#include "level/lap_position.h"

#include <string>

#include "level/levelmanagerscript.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "track/lapscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {

int LapPosition::Place(const std::vector<Progress>& cars) {
    if (cars.empty()) return 1;
    const Progress& player = cars.front();
    // With the player at 4 passed since 30 s, opponents at 5, at 4 since 29 s and at 4 since 31 s
    // take the place from 1 to 2, to 3, and leave it at 3.
    int place = 1;
    // The player starts at the back of the grid: a tie goes to the opponent.
    for (std::size_t k = 1; k < cars.size(); ++k)
        if (cars[k].passed > player.passed ||
            (cars[k].passed == player.passed && cars[k].reachedAt <= player.reachedAt))
            ++place;
    return place;
}

void LapPosition::TrackCars() {
    SceneObject* player = manager->carmanager ? manager->carmanager->spawnedcar.get() : nullptr;
    std::size_t want = 1 + manager->spawnedai.size();
    bool same = cars_.size() == want && cars_[0].car.get() == player;
    for (std::size_t k = 1; same && k < want; ++k)
        same = cars_[k].car.get() == manager->spawnedai[k - 1].get();
    if (same) return;
    cars_.clear();  // only when the field changes, at the level's start
    cars_.push_back({player});
    for (SceneObject* car : manager->spawnedai) cars_.push_back({car});
}

void LapPosition::Count(Progress& p, double now) const {
    if (!p.car || checkpoints.empty()) return;
    const SceneObject* next = checkpoints[static_cast<std::size_t>(p.next)];
    if (!next) return;
    Vec3 d = p.car->transform().position() - next->transform().position();
    // Height is left out, so a car above or below the centre still counts; comparing squares saves
    // the root.
    if (d.x * d.x + d.z * d.z > catchRadius * catchRadius) return;
    // With 8 checkpoints, index 7 wraps to 0 while `passed` goes on to 8, so a car a lap ahead
    // still ranks ahead.
    p.next = (p.next + 1) % static_cast<int>(checkpoints.size());
    ++p.passed;
    p.reachedAt = now;
}

void LapPosition::Update() {
    if (!manager || !label) return;
    TrackCars();
    int place;
    if (manager->raceended && finish) {
        place = finish->lapraceposition;
    } else {
        const double now = scene().time().Now();
        for (Progress& p : cars_) Count(p, now);
        place = Place(cars_);
    }
    const int of = static_cast<int>(cars_.size());
    if (place == shown_ && of == shownOf_) return;  // no new text each frame
    shown_ = place;
    shownOf_ = of;
    label->text = "Pos- " + std::to_string(place) + "/" + std::to_string(of);
}

}  // namespace dustrun
