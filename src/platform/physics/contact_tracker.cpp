/*
 * Reduces the manifolds of a Bullet step to one pair per two touching colliders, compares them
 * with the pairs of the step before and tells the components on both sides what changed. Collect
 * must run before Dispatch, since it rebuilds the event list that Dispatch walks. OnRemoved and
 * OnForgotten can come from a handler in the middle of that walk: the first queues an End for the
 * next Collect, the second takes the dying collider out of play in the stored lists.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace dustrun {

namespace {
// Bullet's solver already acts on points this far apart (its contact breaking threshold), so a
// collision starts there: the impact speed is still the approach speed then.
constexpr float kTouchGap = 0.02f;  // m
}  // namespace

ContactTracker::ContactTracker() {
    candidates_.reserve(64);
    current_.reserve(64);
    previous_.reserve(64);
    events_.reserve(64);
    pendingExits_.reserve(16);
}

void ContactTracker::AddCandidate(const btCollisionObject* o0, const btCollisionObject* o1,
                                  const btManifoldPoint& pt) {
    Collider* c0 = ColliderOf(o0, pt.m_index0);
    Collider* c1 = ColliderOf(o1, pt.m_index1);
    if (!c0 || !c1 || c0 == c1) return;
    bool trigger = c0->isTrigger || c1->isTrigger;
    // Triggers need a real touch, solid pairs only a small gap: at 0.01 m apart a contact counts
    // but an overlap does not.
    if (pt.getDistance() > (trigger ? 0.0f : kTouchGap)) return;

    Pair p;
    // Ordering by id gives the same pair whichever way round Bullet reports the two; matching
    // across steps rests on this.
    bool swap = c1->state_->id < c0->state_->id;
    p.a = swap ? c1 : c0;
    p.b = swap ? c0 : c1;
    p.ida = p.a->state_->id;
    p.idb = p.b->state_->id;
    p.trigger = trigger;
    p.depth = pt.getDistance();
    p.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal on B points toward A.
    Vec3 towardZero = FromBt(pt.m_normalWorldOnB);
    // After a swap, a is Bullet's second object, so the normal is flipped to keep pointing toward
    // a.
    p.normal = swap ? -towardZero : towardZero;
    // Velocities from before the step: after it the solver has already stopped the bodies.
    auto velocityAt = [&](Collider* c) {
        RigidBody* rb = c->state_->owner;
        if (!rb) return Vec3(0.0f);
        const BodyState& s = *rb->state_;
        // Velocity at the point is the linear velocity plus spin × arm from the centre of mass. A
        // collider without a body counts as standing still.
        return FromBt(s.preVelocity + s.preSpin.cross(ToBt(p.point) - s.preCom));
    };
    if (!trigger) p.relativeVelocity = velocityAt(p.b) - velocityAt(p.a);
    candidates_.push_back(p);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    candidates_.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j)
            AddCandidate(m->getBody0(), m->getBody1(), m->getContactPoint(j));
    }
    // Puts the points of one pair side by side with the smallest distance first, so the loop below
    // keeps the deepest: of 0.01 and -0.03 it keeps -0.03.
    std::sort(candidates_.begin(), candidates_.end(), [](const Pair& x, const Pair& y) {
        return x.Before(y) || (x.SamePair(y) && x.depth < y.depth);
    });

    // The last step's pairs become the old list and stay sorted, as removals keep the order.
    previous_.swap(current_);
    current_.clear();
    for (const Pair& p : candidates_)
        if (current_.empty() || !current_.back().SamePair(p)) current_.push_back(p);

    // Exits of colliders that left the world go first, then a merge walk of old and new pairs.
    events_.clear();
    for (const Event& e : pendingExits_) events_.push_back(e);
    pendingExits_.clear();
    std::size_t i = 0, j = 0;
    // Both lists must be sorted by id. Old pairs 1-2 and 1-5 against new pairs 1-5 and 2-3 give
    // End 1-2, Step 1-5, Begin 2-3.
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i].Before(current_[j]))) {
            events_.push_back({Kind::End, previous_[i++]});
        } else if (i == previous_.size() || current_[j].Before(previous_[i])) {
            events_.push_back({Kind::Begin, current_[j++]});
        } else {
            // Step carries the new pair, with this step's point, normal and velocity.
            events_.push_back({Kind::Step, current_[j++]});
            ++i;
        }
    }
}

bool ContactTracker::Alive(const Event& e) const {
    // Tested first, because the pair's pointers may no longer be valid once the event is dead.
    if (e.dead) return false;
    // A removal exit must pass although its collider is no longer registered; the check below
    // would drop it.
    if (e.removal) return true;
    return e.pair.a->state_->registered && e.pair.b->state_->registered;
}

void ContactTracker::Send(const Event& e, bool toA) {
    Collider& self = toA ? *e.pair.a : *e.pair.b;
    Collider& other = toA ? *e.pair.b : *e.pair.a;
    Contact contact;
    if (!e.pair.trigger) {
        contact.collider = &other;
        contact.body = other.state_->owner;
        contact.object = &other.object();
        contact.point = e.pair.point;
        // The stored normal points toward a, so b's side gets it reversed: each receiver sees it
        // pointing toward itself. The velocity likewise becomes the other's minus its own.
        contact.normal = toA ? e.pair.normal : -e.pair.normal;
        contact.relativeVelocity = toA ? e.pair.relativeVelocity : -e.pair.relativeVelocity;
    }
    // The body's object hears of contacts on its child colliders too, but is not told twice when
    // the collider sits on that same object.
    SceneObject* receivers[2] = {&self.object(), nullptr};
    if (RigidBody* rb = self.state_->owner; rb && &rb->object() != receivers[0])
        receivers[1] = &rb->object();
    for (SceneObject* object : receivers) {
        if (!object) continue;
        // Handlers may add components: walk by index over the count at the start.
        std::size_t count = object->components().size();
        // The second bound covers a list that shrinks while handlers run.
        for (std::size_t k = 0; k < count && k < object->components().size(); ++k) {
            // A handler may have destroyed either collider, and then contact and other must not be
            // passed on.
            if (e.dead) return;
            Component* c = object->components()[k].get();
            if (!c->Implements(e.pair.trigger ? kHookOverlap : kHookContact)) continue;
            // An earlier handler may have destroyed or stopped this component.
            if (c->destroyed() || !c->running()) continue;
            if (e.pair.trigger) {
                switch (e.kind) {
                    case Kind::Begin:
                        c->OnOverlapBegin(other);
                        break;
                    case Kind::Step:
                        c->OnOverlapStep(other);
                        break;
                    case Kind::End:
                        c->OnOverlapEnd(other);
                        break;
                }
            } else {
                switch (e.kind) {
                    case Kind::Begin:
                        c->OnContactBegin(contact);
                        break;
                    case Kind::Step:
                        c->OnContactStep(contact);
                        break;
                    case Kind::End:
                        c->OnContactEnd(contact);
                        break;
                }
            }
        }
    }
}

void ContactTracker::Dispatch() {
    for (cursor_ = 0; cursor_ < events_.size(); ++cursor_) {
        // Nothing is appended while sending (new exits wait in pendingExits_), so the reference
        // holds and sees the dead flag that a handler's destroy sets.
        // An event that started goes to both sides even if a handler switches one side off;
        // only a destroyed collider stops it.
        const Event& e = events_[cursor_];
        if (!Alive(e)) continue;
        Send(e, true);
        if (!e.dead) Send(e, false);
    }
    cursor_ = events_.size();
}

void ContactTracker::OnRemoved(const Collider& c) {
    auto involves = [&](const Pair& p) { return p.a == &c || p.b == &c; };
    // Ends are queued from current_, and the pairs are then erased so that the next merge walk
    // does not end them again. If the collider is back and touching by then, its Begin follows the
    // End.
    for (const Pair& p : current_)
        if (involves(p)) {
            Event e{Kind::End, p};
            e.removal = true;
            pendingExits_.push_back(e);
        }
    current_.erase(std::remove_if(current_.begin(), current_.end(), involves), current_.end());
}

void ContactTracker::OnForgotten(const Collider& c) {
    auto involves = [&](const Pair& p) { return p.a == &c || p.b == &c; };
    // Flagged rather than erased, since Dispatch may be holding a reference into events_.
    for (Event& e : events_)
        if (involves(e.pair)) e.dead = true;
    // Dispatch does not walk the remaining lists, so erasing from them is fine during a send. An
    // End still waiting here is dropped for both sides.
    pendingExits_.erase(std::remove_if(pendingExits_.begin(), pendingExits_.end(),
                                       [&](const Event& e) { return involves(e.pair); }),
                        pendingExits_.end());
    current_.erase(std::remove_if(current_.begin(), current_.end(), involves), current_.end());
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involves), previous_.end());
}

}  // namespace dustrun
