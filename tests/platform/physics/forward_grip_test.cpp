// The settled forward force of a tyre against a plain search for it: a fine bisection over the
// force, on a grid of slips, loads and rim responses for the catalogue's curve and odd ones.
#include "platform/physics/forward_grip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace dustrun::test {
namespace {

// The forward share of the combined curve at normalised slip (a, b), N.
float Share(const FrictionCurve& fc, float a, float b, float load) {
    float rho = std::sqrt(a * a + b * b);
    return rho > 1e-6f ? fc.Evaluate(rho * fc.extremumSlip) * a / rho * load : 0.0f;
}

// Whether the curve gives at least force f at the slip f leaves.
bool Holds(const FrictionCurve& fc, float s0, float b, float p, float load, double f) {
    return Share(fc, static_cast<float>(std::fmax(s0 - f * p, 0.0)), b, load) >= f;
}

// The largest consistent force: scanned down from the force that takes all slip away to the
// first that the curve holds, then halved 40 times in double precision.
double Largest(const FrictionCurve& fc, float s0, float b, float p, float load) {
    const double top = s0 / p, step = top / 4000;
    double lo = 0, hi = top;
    for (double f = top - step; f > 0; f -= step)
        if (Holds(fc, s0, b, p, load, f)) {
            lo = f;
            hi = f + step;
            break;
        }
    if (lo == 0) hi = step;
    for (int i = 0; i < 40; ++i) {
        double mid = 0.5 * (lo + hi);
        (Holds(fc, s0, b, p, load, mid) ? lo : hi) = mid;
    }
    return lo;
}

// The search the wheels used to run: 16 halvings of [0, s0/p] in single precision.
float Halving(const FrictionCurve& fc, float s0, float b, float p, float load) {
    float lo = 0, hi = s0 / p;
    for (int i = 0; i < 16; ++i) {
        float mid = 0.5f * (lo + hi);
        (Holds(fc, s0, b, p, load, mid) ? lo : hi) = mid;
    }
    return lo;
}

std::string Case(const FrictionCurve& fc, float s0, float b, float p, float load) {
    return "curve (" + std::to_string(fc.extremumSlip) + ", " + std::to_string(fc.extremumValue) +
           ", " + std::to_string(fc.asymptoteSlip) + ", " + std::to_string(fc.asymptoteValue) +
           ") x" + std::to_string(fc.stiffness) + " slip " + std::to_string(s0) + " side " +
           std::to_string(b) + " per newton " + std::to_string(p) + " load " + std::to_string(load);
}

TEST(SettledForwardForce, MatchesTheLargestForceASearchFinds) {
    const FrictionCurve curves[] = {
        {0.4f, 1.0f, 0.8f, 0.5f, 1.0f},   // the catalogue's forward curve
        {0.4f, 1.0f, 0.8f, 0.5f, 0.6f},   // loosened by the drift level
        {0.4f, 1.0f, 0.8f, 0.5f, 1.3f},   // upgraded
        {0.7f, 1.0f, 0.5f, 0.75f, 0.3f},  // peak past the asymptote: a step down
        {0.4f, 1.0f, 0.4f, 0.5f, 1.0f},   // a cliff at the peak
        {0.2f, 0.8f, 0.6f, 1.2f, 1.0f},   // rising again past the "peak"
        {0.0f, 1.0f, 0.8f, 0.5f, 1.0f},   // no rising part
    };
    const float slips[] = {0.05f, 0.5f, 0.99f, 1.0f, 1.3f, 2.0f, 3.5f, 8.0f, 40.0f};
    const float sides[] = {0.0f, 0.2f, 0.9f, 1.0f, 1.7f, 4.0f};
    // Slip per newton over the range of rims and speeds: 1 m/s on a light wheel to 60 m/s.
    const float perNewton[] = {3e-3f, 1e-3f, 2e-4f, 2e-5f};
    const float loads[] = {350.0f, 4000.0f, 12000.0f};
    int cases = 0, several = 0;
    for (const FrictionCurve& fc : curves)
        for (float s0 : slips)
            for (float b : sides)
                for (float p : perNewton)
                    for (float load : loads) {
                        SCOPED_TRACE(Case(fc, s0, b, p, load));
                        float got = SettledForwardForce(fc, s0, b, p, load);
                        double want = Largest(fc, s0, b, p, load);
                        ++cases;
                        EXPECT_NEAR(got, want, 2e-5 * want + 1e-3);
                        // Where the old halving found another root, the curve falls past its
                        // peak steeply enough to hold two forces.
                        float old = Halving(fc, s0, b, p, load);
                        const float step = s0 / p / 65536;  // the halving's resolution, N
                        if (std::fabs(old - want) > 1e-3 * want + 2 * step)
                            ++several;
                        else
                            EXPECT_NEAR(got, old, 2 * step + 1e-5f * got);
                        EXPECT_GE(s0 - got * p, -1e-5f * s0) << "never more than all slip";
                    }
    EXPECT_EQ(cases, 7 * 9 * 6 * 4 * 3);
    EXPECT_LT(several, cases / 20) << "the old search agrees but for a few cases of two roots";
}

TEST(SettledForwardForce, NoSlipLoadOrGripGivesNoForce) {
    const FrictionCurve fc{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    FrictionCurve dead = fc;
    dead.stiffness = -0.2f;
    EXPECT_EQ(SettledForwardForce(fc, 0.0f, 0.5f, 1e-3f, 4000.0f), 0.0f);
    EXPECT_EQ(SettledForwardForce(fc, 1.0f, 0.5f, 1e-3f, 0.0f), 0.0f);
    EXPECT_EQ(SettledForwardForce(dead, 1.0f, 0.5f, 1e-3f, 4000.0f), 0.0f);
    EXPECT_EQ(SettledForwardForce(fc, -0.5f, 0.0f, 1e-3f, 4000.0f),
              SettledForwardForce(fc, 0.5f, 0.0f, 1e-3f, 4000.0f))
        << "the force's size does not depend on the slip's sign";
}

}  // namespace
}  // namespace dustrun::test
