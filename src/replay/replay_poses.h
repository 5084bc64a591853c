#pragma once
// Where a recorded car was at any game time, without physics: positions and velocities
// interpolated linearly, rotations spherically, between the recorded samples. Before the first
// sample a car stands at it; after the last, at the last.
#include "replay/replay_file.h"

namespace dustrun {

// Car `car` (0 the player's) from the keyframes (every 0.5 s): for seeking and for playing a
// run that no longer re-simulates. `time` is game-seconds since the level began.
CarPose KeyframePoseAt(const ReplayRun& run, int car, double time);
// The player's car from its track (25 times a second): for a ghost. The velocity is left 0.
CarPose TrackPoseAt(const ReplayRun& run, double time);

}  // namespace dustrun
