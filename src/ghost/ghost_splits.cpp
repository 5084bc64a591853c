/*
 * Replays a ghost's track through a gate timer to list its passes, then pairs the player's passes
 * with them in order and formats the gaps.
 */
#include "ghost/ghost_splits.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "ghost/ghost_track.h"

namespace dustrun {

std::vector<GatePass> GhostPasses(const GhostTrack& track, const CheckpointGates& gates,
                                  float step) {
    std::vector<GatePass> passes;
    if (track.empty() || !(step > 0.0f)) return passes;
    CheckpointGates timer = gates;
    timer.Restart();
    // Rounded up so the end is reached: 1.05 s at a step of 0.5 gives 3, with samples at 0, 0.5,
    // 1.0 and, capped by the min below, 1.05.
    const long count = static_cast<long>(std::ceil((track.end() - track.start()) / step));
    for (long i = 0; i <= count; ++i) {
        const float t = std::min(track.start() + static_cast<float>(i) * step, track.end());
        timer.Sample(t, track.At(t).position, passes);
    }
    return passes;
}

void GhostSplits::SetGhost(std::vector<GatePass> passes) {
    ghost_ = std::move(passes);
    next_ = 0;
}

std::optional<float> GhostSplits::Split(const GatePass& player) {
    // The search only moves forward, so a later round can't match an earlier one. Ghost passes it
    // skips are given up; without a match next_ stays put.
    for (std::size_t i = next_; i < ghost_.size(); ++i)
        if (ghost_[i].gate == player.gate) {
            next_ = i + 1;
            return player.time - ghost_[i].time;
        }
    return std::nullopt;
}

std::string GapText(float seconds) {
    const long hundredths = std::lround(static_cast<double>(seconds) * 100.0);
    const long a = std::labs(hundredths);
    char text[32];
    std::snprintf(text, sizeof text, "%c%ld.%02ld", hundredths < 0 ? '-' : '+', a / 100, a % 100);
    return text;
}

}  // namespace dustrun
