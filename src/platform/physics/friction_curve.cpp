/*
 * Reads grip off a three-piece linear curve, slip of either sign alike: by default 0.6 gives 0.75.
 */
#include "platform/physics/friction_curve.h"

#include <cmath>

namespace dustrun {

float FrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    float v;
    // The strict tests keep both divisors above zero.
    if (s < extremumSlip)
        v = extremumValue * s / extremumSlip;
    else if (s < asymptoteSlip)
        v = extremumValue +
            (asymptoteValue - extremumValue) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    else
        v = asymptoteValue;
    return v * stiffness;
}

}  // namespace dustrun
