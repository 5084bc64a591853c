#pragma once
// The forward force a tyre gives in one sub-step. The force slows the rim and pushes the car, so
// it leaves less slip than the motor made; the tyre gives the force that equals its curve at the
// slip it leaves, not at the slip it started from (a rim spun up hard in one sub-step would
// otherwise grip only as a sliding tyre).
#include "platform/physics/friction_curve.h"

namespace dustrun {

// `forwardSlip` and `sideSlip` are normalised by their curves' extremum slips; the forward share
// of the combined curve at slip (a, sideSlip) is curve(ρ·extremum)·a/ρ·load, ρ = |(a, sideSlip)|.
// A force F leaves forward slip forwardSlip - F·slipPerNewton. Where several forces are
// consistent (the curve falls beyond its peak), this is the largest: the tyre grips rather than
// slides. Returns newtons, ≥ 0; 0 when no force is consistent (a curve of negative stiffness).
float SettledForwardForce(const FrictionCurve& forward, float forwardSlip, float sideSlip,
                          float slipPerNewton, float load);

}  // namespace dustrun
