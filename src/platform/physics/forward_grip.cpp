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
struct Piece {
    float A, B;  // N, the force's terms as above
};

struct Balance {
    float s0, b, b2, p;  // starting slip, side slip, its square, slip per newton
    Piece k;
    float c;  // B + 1/p

    float Rho(float a) const { return std::sqrt(a * a + b2); }
    float Force(float a) const {
        float rho = Rho(a);
        return rho > 1e-6f ? k.A * a / rho + k.B * a : 0.0f;
    }
    float D(float a) const { return Force(a) - (s0 - a) / p; }
    float Slope(float a) const {
        float rho = Rho(a);
        return rho > 1e-6f ? k.A * b2 / (rho * rho * rho) + c : c;
    }
};

// The first a in [lo, hi] where D turns from below zero to zero, given D(lo) < 0 ≤ D(hi): Newton
// steps kept inside a shrinking bracket. A single sign change lies in the bracket, as D is either
// concave or convex on a piece.
float Root(const Balance& f, float lo, float hi) {
    float x = f.k.A > 0 ? lo : hi;  // the side Newton's steps approach from without overshooting
    for (int i = 0; i < 24; ++i) {
        float d = f.D(x);
        if (d < 0)
            lo = x;
        else
            hi = x;
        float slope = f.Slope(x);
        float next = slope != 0 ? x - d / slope : 0.5f * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
        if (std::fabs(next - x) <= 1e-7f * std::max(hi, 1.0f) || hi - lo <= 1e-7f * hi) return next;
        x = next;
    }
    return x;
}

// The least slip in [lo, hi] (one piece) that a consistent force leaves, or -1 when the piece holds
// none. D(lo) < 0 unless lo is 0.
float FirstRoot(const Balance& f, float lo, float hi) {
    float dlo = f.D(lo), dhi = f.D(hi);
    if (dlo >= 0) return lo;
    if (f.b2 == 0) {
        // a/ρ is 1: D is a line.
        if (!(f.c > 0)) return -1;
        float a = (f.s0 / f.p - f.k.A) / f.c;
        return a <= hi ? std::max(a, lo) : -1;
    }
    if (dhi >= 0) return Root(f, lo, hi);
    // Both ends short of the line: a concave D may still rise above zero between them.
    if (!(f.k.A > 0) || !(f.c < 0)) return -1;
    float rho = std::cbrt(f.k.A * f.b2 / -f.c);  // where D is highest
    if (!(rho > f.b)) return -1;
    float top = std::sqrt(rho * rho - f.b2);
    if (!(top > lo && top < hi) || f.D(top) < 0) return -1;
    return Root(f, lo, top);
}

}  // namespace

float SettledForwardForce(const FrictionCurve& fc, float forwardSlip, float sideSlip,
                          float slipPerNewton, float load) {
    const float s0 = std::fabs(forwardSlip), b = std::fabs(sideSlip), p = slipPerNewton;
    const float K = load * fc.stiffness;  // N per unit of curve
    if (!(s0 > 0) || !(p > 0) || !(K > 0) || !std::isfinite(s0 / p)) return 0;
    const float b2 = b * b;
    const float xs = fc.extremumSlip, xa = fc.asymptoteSlip;

    // Below the peak the forward share is K·extremumValue·a whatever the side slip: a line.
    if (xs > 0 && b < 1) {
        const float B = K * fc.extremumValue;
        const float a = s0 / (1 + p * B);
        if (a * a + b2 < 1) return B * a;
    }

    // The curve's pieces in combined normalised slip ρ: rising to 1, falling to the asymptote,
    // then flat. A curve with no rising part reads its value at zero slip throughout.
    struct Span {
        float rhoLo, rhoHi;
        Piece k;
    } spans[3];
    int count = 0;
    if (xs > 0) {
        spans[count++] = {0, 1, {0, K * fc.extremumValue}};
        const float flatFrom = std::max(1.0f, xa / xs);
        if (xa > xs) {
            const float m = (fc.asymptoteValue - fc.extremumValue) * xs / (xa - xs);
            spans[count++] = {1, flatFrom, {K * (fc.extremumValue - m), K * m}};
        }
        spans[count++] = {flatFrom, kInfinity, {K * fc.asymptoteValue, 0}};
    } else {
        spans[count++] = {0, kInfinity, {load * fc.Evaluate(0), 0}};
    }

    auto slipAt = [&](float rho) {
        return rho == kInfinity ? kInfinity : (rho > b ? std::sqrt(rho * rho - b2) : 0.0f);
    };
    for (int i = 0; i < count; ++i) {
        const float lo = slipAt(spans[i].rhoLo);
        if (lo >= s0) break;
        const float hi = std::min(slipAt(spans[i].rhoHi), s0);
        if (!(hi > lo)) continue;
        Balance f{s0, b, b2, p, spans[i].k, spans[i].k.B + 1 / p};
        const float a = FirstRoot(f, lo, hi);
        if (a < 0) continue;
        // A root at the piece's start is met by the line (the curve may jump at zero slip);
        // inside a piece the curve gives the force without the cancellation of (s0 - a)/p.
        return a <= lo ? (s0 - lo) / p : std::max(f.Force(a), 0.0f);
    }
    return 0;
}

}  // namespace dustrun
