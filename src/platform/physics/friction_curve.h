#pragma once
// Tyre grip as a function of slip: rises to the extremum, falls to the asymptote, flat beyond.

namespace dustrun {

struct FrictionCurve {
    float extremumSlip = 0.4f;    // slip of the peak, dimensionless
    float extremumValue = 1.0f;   // grip at the peak, force per unit load
    float asymptoteSlip = 0.8f;   // slip where the fall ends, dimensionless
    float asymptoteValue = 0.5f;  // grip beyond the asymptote, force per unit load
    float stiffness = 1.0f;       // multiplier of the whole curve (surface grip)

    float Evaluate(float slip) const;
};

}  // namespace dustrun
