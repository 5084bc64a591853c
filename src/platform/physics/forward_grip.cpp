#include "platform/physics/forward_grip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dustrun {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// On one linear piece of the curve the forward force at forward slip a is
// G(a) = A·a/ρ + B·a, ρ = √(a² + b²). The force F = (s0 - a)/p leaves slip a, so a consistent
// force is a root of D(a) = G(a) - (s0 - a)/p = A·a/ρ + c·a - s0/p, c = B + 1/p.
struct Balance {
    float A, B;   // N, the force's terms as above
    float b2, c;  // side slip squared; B + 1/p, N
    float s0, p;  // starting slip; slip per newton, 1/N
    float all;    // s0/p, N: the force that takes all slip away

    float Force(float a) const {
        float rho = std::sqrt(a * a + b2);
        return rho > 1e-6f ? A * a / rho + B * a : 0.0f;
    }
    float D(float a) const { return Force(a) - (s0 - a) / p; }
};

// The a in [lo, hi] where D turns from below zero to zero, given D(lo) < 0 ≤ D(hi) and one sign
// change between, b > 0: Newton steps kept inside a shrinking bracket. D is concave on a piece
// where A > 0 and convex where A < 0, and Newton's steps approach the root from the side they
// start on.
float Root(const Balance& f, float lo, float hi) {
    float x = f.A > 0 ? lo : hi;
    if (f.A > 0 && f.c > 0) {
        // a/ρ < 1 puts the line's root a = (s0/p - A)/c to the left of D's: a closer start.
        const float line = (f.all - f.A) / f.c;
        if (line > lo && line < hi) x = line;
    }
    for (int i = 0; i < 24; ++i) {
        const float inv = 1 / std::sqrt(x * x + f.b2);
        const float d = f.A * x * inv + f.c * x - f.all;
        if (d < 0)
            lo = x;
        else
            hi = x;
        const float bend = f.A * f.b2 * inv * inv * inv;  // A·b²/ρ³
        const float slope = bend + f.c;
        float next = slope > 0 ? x - d / slope : x;
        const float step = next - x;
        // Rising from the left on a concave D, the next error is D''/(2·D')·step², with
        // |D''| = 3·A·b²·a/ρ⁵ at most 3·bend·next/ρ(x)² over the step (a margin of 2 for the
        // step falling short of the root).
        const float error = f.A > 0 ? 6.0f * bend * next * inv * inv / slope * step * step : 1;
        if (error <= 1e-6f * next || std::fabs(step) <= 1e-6f * x) return next;
        if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
        if (hi - lo <= 1e-6f * hi) return next;
        x = next;
    }
    return x;
}

// The least slip in [lo, hi] (one piece) that a consistent force leaves, or -1 when the piece holds
// none. D(lo) < 0: a root at the piece's start would have ended the piece before.
float FirstRoot(const Balance& f, float b, float lo, float hi) {
    if (f.b2 == 0) {
        // a/ρ is 1: D is a line.
        if (!(f.c > 0)) return -1;
        float a = (f.all - f.A) / f.c;
        return a <= hi ? std::max(a, lo) : -1;
    }
    const float rhoHi = std::sqrt(hi * hi + f.b2);
    const float ratioHi = hi / rhoHi;
    if (f.A * ratioHi + f.c * hi - f.all >= 0) return Root(f, lo, hi);
    // Both ends short of the line: a concave D may still rise above zero between them, though
    // never above A·(hi/ρ(hi)) + c·a - s0/p, as a/ρ grows with a.
    if (!(f.A > 0) || !(f.c < 0) || f.A * ratioHi + f.c * lo - f.all < 0) return -1;
    float rho = std::cbrt(f.A * f.b2 / -f.c);  // where D is highest
    if (!(rho > b)) return -1;
    float top = std::sqrt(rho * rho - f.b2);
    if (!(top > lo && top < hi) || f.D(top) < 0) return -1;
    return Root(f, lo, top);
}

}  // namespace

float SettledForwardForce(const FrictionCurve& fc, float forwardSlip, float sideSlip,
                          float slipPerNewton, float load) {
    const float s0 = std::fabs(forwardSlip), b = std::fabs(sideSlip), p = slipPerNewton;
    const float K = load * fc.stiffness;  // N per unit of curve
    if (!(s0 > 0) || !(p > 0) || !(K > 0)) return 0;
    const float b2 = b * b;
    const float xs = fc.extremumSlip, xa = fc.asymptoteSlip;

    // Below the peak the forward share is K·extremumValue·a whatever the side slip: a line.
    if (xs > 0 && b < 1) {
        const float B = K * fc.extremumValue;
        const float a = s0 / (1 + p * B);
        if (a * a + b2 < 1) return B * a;
    }
    const float all = s0 / p;
    if (!std::isfinite(all)) return 0;

    // Past the peak, in combined normalised slip ρ: falling to the asymptote, then flat. A curve
    // with no rising part reads its value at zero slip throughout.
    struct Span {
        float rhoLo, rhoHi;
        float A, B;  // N
    } spans[2];
    int count = 0;
    if (xs > 0) {
        const float flatFrom = std::max(1.0f, xa / xs);
        if (xa > xs) {
            const float m = (fc.asymptoteValue - fc.extremumValue) * xs / (xa - xs);
            spans[count++] = {1, flatFrom, K * (fc.extremumValue - m), K * m};
        }
        spans[count++] = {flatFrom, kInfinity, K * fc.asymptoteValue, 0};
    } else {
        spans[count++] = {0, kInfinity, load * fc.Evaluate(0), 0};
    }

    auto slipAt = [&](float rho) {
        return rho == kInfinity ? kInfinity : (rho > b ? std::sqrt(rho * rho - b2) : 0.0f);
    };
    for (int i = 0; i < count; ++i) {
        const float lo = slipAt(spans[i].rhoLo);
        if (lo >= s0) break;
        const float hi = std::min(slipAt(spans[i].rhoHi), s0);
        if (!(hi > lo)) continue;
        const Balance f{spans[i].A, spans[i].B, b2, spans[i].B + 1 / p, s0, p, all};
        if (lo == 0 && b2 == 0 && f.A >= all) return all;  // the curve jumps at no slip
        const float a = FirstRoot(f, b, lo, hi);
        // Inside a piece the curve gives the force without the cancellation of (s0 - a)/p.
        if (a >= 0) return a <= lo ? (s0 - lo) / p : std::max(f.Force(a), 0.0f);
    }
    return 0;
}

}  // namespace dustrun
