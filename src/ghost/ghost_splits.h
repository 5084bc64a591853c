#pragma once
// The gaps to a ghost at the checkpoints: the player's pass of a gate against the ghost's pass
// of the same gate in the same round, and the label the HUD shows for it.
#include <optional>
#include <string>
#include <vector>

#include "ghost/checkpoint_gates.h"

namespace dustrun {

class GhostTrack;

// The ghost's passes of `gates` along its track, sampled every `step` s of its time.
std::vector<GatePass> GhostPasses(const GhostTrack& track, const CheckpointGates& gates,
                                  float step);

class GhostSplits {
  public:
    void SetGhost(std::vector<GatePass> passes);
    void Restart() { next_ = 0; }
    // Player's time minus the ghost's at this gate, s (+ behind the ghost); none when the ghost
    // never passed it again after the last matched pass.
    std::optional<float> Split(const GatePass& player);
    const std::vector<GatePass>& ghost() const { return ghost_; }
    bool atEnd() const { return next_ >= ghost_.size(); }  // the ghost's last pass is matched

  private:
    std::vector<GatePass> ghost_;
    std::size_t next_ = 0;
};

// "+1.24" behind, "-0.37" ahead, to the hundredth (halves away from zero); "+0.00" for a tie.
std::string GapText(float seconds);

}  // namespace dustrun
