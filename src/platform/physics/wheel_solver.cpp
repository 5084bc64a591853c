#include "platform/physics/wheel_solver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/scene_object.h"
#include "platform/physics/forward_grip.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"

namespace dustrun {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Where along the tyre's rolling circle the suspension rays go down, as fractions of the radius
// ahead of the centre: the tyre meets a bump's flank before its centre is over it.
constexpr float kProfile[] = {0.0f, 0.7f, -0.7f};

float Radius(const Wheel& w) { return std::max(w.radius, 0.01f); }
float Travel(const Wheel& w) { return std::max(w.suspensionDistance, 0.0f); }
float Inertia(const Wheel& w) {
    return std::max(0.5f * w.mass * w.radius * w.radius, 1e-3f);
}  // kg·m²
float Peak(const FrictionCurve& c) {
    return std::max(c.extremumValue, c.asymptoteValue) * std::max(c.stiffness, 0.0f);
}
float Clamp(float v, float limit) { return std::clamp(v, -limit, limit); }
constexpr float kQuarterTurn = 0.5f * std::numbers::pi_v<float>;  // rad, a tyre sliding sideways

// Combined slip: each direction gets its share of its curve at the total normalised slip.
void ShareCurves(const FrictionCurve& fc, const FrictionCurve& sc, float nf, float ns, float load,
                 float& forward, float& side) {
    float rho = std::sqrt(nf * nf + ns * ns);
    forward = side = 0;
    if (rho <= 1e-6f) return;
    forward = fc.Evaluate(rho * fc.extremumSlip) * std::fabs(nf) / rho * load;
    side = sc.Evaluate(rho * sc.extremumSlip) * std::fabs(ns) / rho * load;
}

// The side share alone, where the forward cap comes from the settled force.
float SideShare(const FrictionCurve& sc, float nf, float ns, float load) {
    float rho = std::sqrt(nf * nf + ns * ns);
    if (rho <= 1e-6f) return 0;
    return sc.Evaluate(rho * sc.extremumSlip) * std::fabs(ns) / rho * load;
}

}  // namespace

void WheelSolver::ComputeSprungMasses(RigidBody& body, BodyState& state) {
    auto& wheels = state.wheels;
    std::size_t n = wheels.size();
    if (n == 0) return;
    // Least-squares split: weights summing to the mass whose moments about the centre of mass
    // vanish in the body's ground plane.
    double m = std::max(body.mass, 1e-3f);
    double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
    std::vector<Vec3> at(n);
    const Transform& t = body.transform();
    for (std::size_t i = 0; i < n; ++i) {
        at[i] = t.InverseTransformPoint(wheels[i]->transform().TransformPoint(wheels[i]->center)) -
                state.com;
        sx += at[i].x;
        sz += at[i].z;
        sxx += at[i].x * at[i].x;
        szz += at[i].z * at[i].z;
        sxz += at[i].x * at[i].z;
    }
    double dn = static_cast<double>(n);
    double a[3][3] = {{dn, sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
    double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                 a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                 a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    std::vector<double> w(n, m / dn);
    if (std::fabs(det) > 1e-9) {
        // lambda = A^-1 (m, 0, 0): only the first column of the inverse is needed.
        double l0 = m * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
        double l1 = -m * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) / det;
        double l2 = m * (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
        for (std::size_t i = 0; i < n; ++i) w[i] = l0 + l1 * at[i].x + l2 * at[i].z;
    } else {
        // Wheels in a line: balance along the line only.
        bool alongZ = szz - sz * sz / dn >= sxx - sx * sx / dn;
        double s1 = alongZ ? sz : sx, s2 = alongZ ? szz : sxx;
        double d2 = dn * s2 - s1 * s1;
        if (d2 > 1e-9)
            for (std::size_t i = 0; i < n; ++i) {
                double p = alongZ ? at[i].z : at[i].x;
                w[i] = m * (s2 - s1 * p) / d2;
            }
    }
    double total = 0;
    for (double& x : w) total += (x = std::max(x, 0.0));
    for (std::size_t i = 0; i < n; ++i)
        wheels[i]->state_.sprungMass =
            total > 0 ? static_cast<float>(w[i] * m / total) : static_cast<float>(m / dn);
}

void WheelSolver::Place(Contact& c, btVector3& lo, btVector3& hi) {
    Wheel& w = *c.wheel;
    c.radius = Radius(w);
    c.inertia = Inertia(w);
    c.travel = Travel(w);
    const Transform& t = w.transform();
    // A wheel at its object's origin (the usual) is placed in one walk up the parents.
    Vec3 mount;
    Quat q;
    if (w.center == Vec3(0.0f)) {
        t.GetWorldPose(mount, q);
    } else {
        mount = t.TransformPoint(w.center);
        q = t.rotation();
    }
    // Most wheels do not steer: no turn to make.
    Quat steered = w.steerAngle == 0.0f ? q : q * AngleAxis(w.steerAngle, Vec3(0, 1, 0));
    c.mount = ToBt(mount);
    c.up = ToBt(q * Vec3(0, 1, 0));
    c.forward = ToBt(steered * Vec3(0, 0, 1));
    c.right = ToBt(steered * Vec3(1, 0, 0));
    c.ahead = c.forward - c.up * c.up.dot(c.forward);
    c.ahead = c.ahead.length2() > 1e-8f ? c.ahead.normalized() : btVector3(0, 0, 0);
    // Every profile ray lies in the box of the mount swept down the travel, widened by the tyre.
    float r = c.radius, reach = r + c.travel + r;
    btVector3 top = c.mount + c.up * r, bottom = top - c.up * reach;
    btVector3 spread(r, r, r);
    lo.setMin(top - spread);
    lo.setMin(bottom - spread);
    hi.setMax(top + spread);
    hi.setMax(bottom + spread);
}

void WheelSolver::Cast(Contact& c) {
    Wheel& w = *c.wheel;
    c.grounded = false;
    c.lifted = false;
    c.ground = nullptr;
    c.collider = nullptr;
    c.groundImpulse.setZero();
    c.groundVelocity.setZero();
    c.offset.setZero();
    c.extension = Travel(w);
    c.force = c.forwardSlip = c.sidewaysSlip = 0;

    // Rays down through the tyre's profile; the one that lifts the wheel most is the contact.
    ground_.NextWheel();
    float r = Radius(w), travel = Travel(w);
    constexpr float kPreferCentre = 1e-3f;  // m; a side ray must lift the wheel this much more
    float best = travel;
    for (float fraction : kProfile) {
        float x = fraction * r;
        float drop = std::sqrt(r * r - x * x);  // tyre bottom below the centre at this point
        btVector3 from = c.mount + c.ahead * x + c.up * r, to = from - c.up * (r + travel + drop);
        WheelGround::Hit hit;
        if (!ground_.Cast(from, to, c.up, hit)) continue;
        float e = static_cast<float>(hit.fraction) * (r + travel + drop) - r - drop;
        if (c.grounded && e >= best - kPreferCentre) continue;
        best = e;
        c.grounded = true;
        c.normal = hit.normal;
        c.point = hit.point;
        c.collider = hit.collider;
        c.hitObject = hit.object;
    }
    if (!c.grounded) return;
    // The tyre rests on the plane of the hit as a sphere of its radius would.
    c.extension0 = static_cast<float>((c.normal.dot(c.mount - c.point) - r) / c.normal.dot(c.up));
    if (c.extension0 > travel) {
        c.grounded = false;
        c.extension0 = travel;
        return;
    }
    c.point = c.mount - c.up * c.extension0 - c.normal * r;
    if (!c.grounded) return;
    if (auto* g = const_cast<btRigidBody*>(btRigidBody::upcast(c.hitObject));
        g && g->getInvMass() > 0) {
        c.ground = g;
        c.groundVelocity = g->getVelocityInLocalPoint(c.point - g->getCenterOfMassPosition());
    }
    btVector3 f = c.forward - c.normal * c.normal.dot(c.forward);
    if (f.length2() < 1e-8f) f = c.normal.cross(c.right).cross(c.normal);
    c.groundForward = f.normalized();
    c.groundRight = c.normal.cross(c.groundForward).normalized();
}

void WheelSolver::Step(BodyState& state, const btVector3& gravity, float dt) {
    btRigidBody& rb = *state.body;
    const std::size_t n = state.wheels.size();
    contacts_.resize(n);
    const btVector3 com = rb.getCenterOfMassPosition();
    const btScalar invMass = rb.getInvMass();
    const float h = dt / kSubSteps;
    const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (std::size_t i = 0; i < n; ++i) {
        contacts_[i].wheel = state.wheels[i];
        Place(contacts_[i], lo, hi);
    }
    ground_.Gather(*world_.getBroadphase(), rb, lo, hi);
    for (std::size_t i = 0; i < n; ++i) {
        Contact& c = contacts_[i];
        Cast(c);
        c.mountLever = c.mount - com;
        if (!c.grounded) continue;
        c.lever = c.point - com;
        // The body's response at the contact, fixed for the step.
        c.leverForward = c.lever.cross(c.groundForward);
        c.leverSide = c.lever.cross(c.groundRight);
        c.leverNormal = c.lever.cross(c.normal);
        c.mountNormal = c.mountLever.cross(c.normal);
        c.spinForward = invI * c.leverForward;
        c.spinSide = invI * c.leverSide;
        c.spinNormal = invI * c.leverNormal;
        c.invMassForward = invMass + c.leverForward.dot(c.spinForward);
        c.invMassSide = invMass + c.leverSide.dot(c.spinSide);
        c.groundForwardSpeed = static_cast<float>(c.groundVelocity.dot(c.groundForward));
        c.groundSideSpeed = static_cast<float>(c.groundVelocity.dot(c.groundRight));
        c.groundNormalSpeed = c.groundVelocity.dot(c.normal);
        c.upAlongNormal = c.normal.dot(c.up);
        const float R = c.radius, I = c.inertia, invF = static_cast<float>(c.invMassForward);
        c.rollGain = 1 / (h * (R * R / I + invF));
        c.lockGain = 1 / (h * invF);
        c.sideGain = 1 / (h * static_cast<float>(c.invMassSide));
        c.spinPerForce = R * h / I;
        c.perForwardExtremum = 1 / std::max(c.wheel->forwardFriction.extremumSlip, 1e-3f);
        c.perSideExtremum = 1 / std::max(c.wheel->sidewaysFriction.extremumSlip, 1e-3f);
        c.slipPerNewtonAtSpeed = h * (R * R / I + invF) * c.perForwardExtremum;
    }

    // Forces queued by game code this step act inside the sub-steps, not again in Bullet's.
    btVector3 force = rb.getTotalForce(), torque = rb.getTotalTorque();
    rb.clearForces();
    Motion m{rb.getLinearVelocity(), rb.getAngularVelocity(), invMass, invI};
    const btVector3 dv = (gravity + force * invMass) * h;
    const btVector3 dw = (invI * torque) * h;
    const btScalar g = gravity.length();
    for (int k = 0; k < kSubSteps; ++k) {
        m.v += dv;
        m.w += dw;
        // All springs first, so that their pitch and roll balance before the tyres see them.
        for (std::size_t i = 0; i < n; ++i) Suspend(contacts_[i], m, g, h);
        for (std::size_t i = 0; i < n; ++i) PrepareTyre(contacts_[i], m, h);
        for (int pass = 0; pass < kTyreIterations; ++pass) {
            float moved = 0;  // m/s, the most a pass changed a contact's velocity
            for (std::size_t i = 0; i < n; ++i)
                moved = std::max(moved, SolveTyre(contacts_[i], m, h));
            if (moved < kConverged) break;
        }
        for (std::size_t i = 0; i < n; ++i) {
            EndTyre(contacts_[i], m, k == kSubSteps - 1);
            contacts_[i].offset += m.At(contacts_[i].mountLever) * h;
        }
    }
    rb.setLinearVelocity(m.v);
    rb.setAngularVelocity(m.w);

    for (std::size_t i = 0; i < n; ++i) {
        Contact& c = contacts_[i];
        if (c.ground && c.grounded)
            c.ground->applyImpulse(-c.groundImpulse, c.point - c.ground->getCenterOfMassPosition());
        Finish(c, dt);
    }
}

void WheelSolver::Suspend(Contact& c, Motion& m, btScalar gravity, float h) {
    Wheel& wh = *c.wheel;
    const float travel = c.travel, I = c.inertia;
    c.spin = wh.state_.spin + h * (wh.motorTorque - wh.wheelDampingRate * wh.state_.spin) / I;
    c.hold = h * std::max(wh.brakeTorque, 0.0f);
    c.locked = false;

    c.lifted = true;
    if (c.grounded) {
        // The mount's move so far in this step, against the contact's plane.
        btScalar ext = c.extension0 + c.normal.dot(c.offset) / c.upAlongNormal;
        c.lifted = ext > travel;
        c.extension = std::clamp(static_cast<float>(ext), 0.0f, travel);
    }
    if (c.lifted) {
        c.force = 0;
        return;
    }
    // The sprung weight at the rest point, plus spring and damper about it.
    const JointSpring& js = wh.suspensionSpring;
    float compression = travel - c.extension;
    float rest = travel * (1.0f - Clamp01(js.targetPosition));
    btScalar closing = m.v.dot(c.normal) + m.w.dot(c.mountNormal) - c.groundNormalSpeed;
    float rate = static_cast<float>(-closing / c.upAlongNormal);
    float load = wh.state_.sprungMass * static_cast<float>(gravity) +
                 js.spring * (compression - rest) + js.damper * rate;
    c.force = std::max(load, 0.0f);
    btScalar impulse = c.force * h;
    m.v += c.normal * (impulse * m.invMass);
    m.w += c.spinNormal * impulse;
    if (c.ground) c.groundImpulse += c.normal * impulse;
}

void WheelSolver::PrepareTyre(Contact& c, const Motion& m, float h) {
    c.forwardForce = c.sideForce = 0;
    if (c.lifted) return;
    Wheel& wh = *c.wheel;
    const float R = c.radius, I = c.inertia, load = c.force;
    c.hold += h * kRollingResistance * load * R;

    float vl = c.ForwardSpeed(m), vt = c.SideSpeed(m);
    const float perReference = 1 / std::max(std::fabs(vl), kLowSpeed);  // s/m
    c.forwardSlip = (c.spin * R - vl) * perReference;
    c.sidewaysSlip = std::atan(vt * perReference);

    const FrictionCurve& fc = wh.forwardFriction;
    const FrictionCurve& sc = wh.sidewaysFriction;
    const float ns = c.sidewaysSlip * c.perSideExtremum;
    const float speed2 = vl * vl + vt * vt;  // m²/s²
    const float low =
        speed2 >= kLowSpeed * kLowSpeed ? 0.0f : Clamp01(1.0f - std::sqrt(speed2) / kLowSpeed);
    // A rolling tyre: the curves at its slip; near standstill it holds like static friction, up to
    // its peak.
    c.peakForward = Peak(fc) * load;
    c.peakSide = Peak(sc) * load;
    c.invPeakForward = c.peakForward > 0 && c.peakSide > 0 ? 1 / c.peakForward : 0;
    c.invPeakSide = c.invPeakForward > 0 ? 1 / c.peakSide : 0;
    c.normalForwardSlip = c.forwardSlip * c.perForwardExtremum;
    c.normalSideSlip = ns;
    c.low = low;
    c.capSide = SideShare(sc, c.normalForwardSlip, ns, load);
    // Normalised slip taken away per newton of tyre force: it slows the rim and pushes the car.
    c.slipPerNewton = c.slipPerNewtonAtSpeed * perReference;
    c.capSide += (c.peakSide - c.capSide) * low;
    c.spinStart = c.spin;
    c.locked = false;
    // Unless no tyre force the curves allow could let the brake hold this wheel, either the brake
    // holds it and the contact is stopped, or the wheel turns.
    if (std::fabs(I * c.spin) - c.peakForward * R * h <= c.hold) {
        // A locked tyre slides at any speed: the curves at full slip (the rim stands still), and
        // standing it holds up to that sliding grip, never up to the peak.
        c.slideForward = fc.Evaluate(1.0f) * load;
        c.slideSide = sc.Evaluate(kQuarterTurn) * load;
        c.invSlideForward = c.slideForward > 0 && c.slideSide > 0 ? 1 / c.slideForward : 0;
        c.invSlideSide = c.invSlideForward > 0 ? 1 / c.slideSide : 0;
        ShareCurves(fc, sc, 1.0f / std::max(fc.extremumSlip, 1e-3f), ns, load, c.lockCapForward,
                    c.lockCapSide);
        c.lockCapForward += (c.slideForward - c.lockCapForward) * low;
        c.lockCapSide += (c.slideSide - c.lockCapSide) * low;
        float lockForce = Clamp(-vl * c.lockGain, c.lockCapForward);
        c.locked = std::fabs(-I * c.spin + lockForce * R * h) <= c.hold;
        if (c.locked) c.spin = 0;
    }
    // A held wheel never reads its rolling cap, until it lets go.
    if (!c.locked) RollingCap(c);
}

void WheelSolver::RollingCap(Contact& c) {
    c.capForward = SettledForwardForce(c.wheel->forwardFriction, c.normalForwardSlip,
                                       c.normalSideSlip, c.slipPerNewton, c.force);
    c.capForward += (c.peakForward - c.capForward) * c.low;
}

// One pass of a projected Gauss-Seidel solve: each tyre removes what slip it can, its total
// force clamped to the curve and the friction ellipse, so no sub-step overshoots.
float WheelSolver::SolveTyre(Contact& c, Motion& m, float h) {
    if (c.lifted) return 0;
    const float R = c.radius, I = c.inertia;
    float vl = c.ForwardSpeed(m), vt = c.SideSpeed(m);
    float dl = c.locked ? -vl * c.lockGain : (c.spin * R - vl) * c.rollGain;
    float dt = -vt * c.sideGain;
    const float capF = c.locked ? c.lockCapForward : c.capForward;
    const float capS = c.locked ? c.lockCapSide : c.capSide;
    const float invEllipseF = c.locked ? c.invSlideForward : c.invPeakForward;
    const float invEllipseS = c.locked ? c.invSlideSide : c.invPeakSide;
    float fl = Clamp(c.forwardForce + dl, capF);
    float ft = Clamp(c.sideForce + dt, capS);
    if (invEllipseF > 0) {
        float e = (fl * invEllipseF) * (fl * invEllipseF) + (ft * invEllipseS) * (ft * invEllipseS);
        if (e > 1) {
            float s = 1.0f / std::sqrt(e);
            fl *= s;
            ft *= s;
        }
    }
    // A held wheel lets go once the tyre asks more of the brake than it has.
    if (c.locked && std::fabs(-I * c.spinStart + fl * R * h) > c.hold) {
        c.locked = false;
        c.spin = c.spinStart - c.forwardForce * c.spinPerForce;
        RollingCap(c);
    }
    float changeF = fl - c.forwardForce, changeS = ft - c.sideForce;
    c.forwardForce = fl;
    c.sideForce = ft;
    if (!c.locked) c.spin -= changeF * c.spinPerForce;
    btVector3 grip = (c.groundForward * changeF + c.groundRight * changeS) * h;
    m.v += grip * m.invMass;
    m.w += (c.spinForward * changeF + c.spinSide * changeS) * h;
    if (c.ground) c.groundImpulse += grip;
    return (std::fabs(changeF) * static_cast<float>(c.invMassForward) +
            std::fabs(changeS) * static_cast<float>(c.invMassSide)) *
           h;
}

void WheelSolver::EndTyre(Contact& c, const Motion& m, bool last) {
    Wheel& wh = *c.wheel;
    // Brakes and rolling resistance never reverse the spin.
    wh.state_.spin = c.locked ? 0.0f : MoveTowards(c.spin, 0.0f, c.hold / c.inertia);
    // What the wheel reports is the slip it has after the tyre's answer: read before it, a wheel
    // starting from rest would show the motor's own spin-up as wheel spin.
    if (!last) return;
    c.slipAfter = 0;
    if (c.lifted) return;
    float vl = c.ForwardSpeed(m);
    c.slipAfter = (wh.state_.spin * c.radius - vl) / std::max(std::fabs(vl), kLowSpeed);
}

void WheelSolver::Finish(Contact& c, float dt) {
    Wheel& w = *c.wheel;
    bool grounded = c.grounded && !c.lifted;
    w.state_.grounded = grounded;
    w.state_.extension = grounded ? c.extension : Travel(w);
    float travel = Travel(w);
    w.state_.compression = travel > 0 ? 1.0f - w.state_.extension / travel : 0.0f;
    w.state_.rpm = w.state_.spin * 60.0f / kTwoPi;
    w.state_.spinAngle = std::fmod(w.state_.spinAngle + w.state_.spin * dt, kTwoPi);
    if (grounded) {
        WheelHit& hit = w.state_.hit;
        hit.point = FromBt(c.point);
        hit.normal = FromBt(c.normal);
        hit.forwardDir = FromBt(c.groundForward);
        hit.sidewaysDir = FromBt(c.groundRight);
        hit.force = c.force;
        hit.forwardSlip = c.slipAfter;
        hit.sidewaysSlip = c.sidewaysSlip;
        hit.collider = c.collider;
        w.state_.lastHit = hit;
    } else {
        w.state_.hit = WheelHit{};
    }
}

}  // namespace dustrun
