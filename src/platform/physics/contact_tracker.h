#pragma once
// Turns Bullet's contact manifolds into overlap and contact Begin/Step/End events per pair of
// colliders. Events are collected first and sent after, so handlers may deactivate or destroy
// objects; events of colliders that died on the way are dropped.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/bullet_include.h"

namespace dustrun {

class Collider;

class ContactTracker {
  public:
    ContactTracker();
    // Reads the pairs touching after a Bullet step and queues their events.
    void Collect(btDispatcher& dispatcher);
    void Dispatch();
    // The collider left the world: its pairs end, reported at the next dispatch.
    void OnRemoved(const Collider& collider);
    // The collider is being destroyed: nothing may mention it any more.
    void OnForgotten(const Collider& collider);

  private:
    struct Pair {
        Collider* a = nullptr;  // lower id
        Collider* b = nullptr;
        std::uint64_t ida = 0, idb = 0;
        bool trigger = false;
        float depth = 0.0f;           // deepest contact distance, m, negative when overlapping
        Vec3 point{0.0f};             // world, m
        Vec3 normal{0.0f};            // toward a
        Vec3 relativeVelocity{0.0f};  // b's velocity minus a's at the point, m/s
        bool SamePair(const Pair& o) const { return ida == o.ida && idb == o.idb; }
        bool Before(const Pair& o) const { return ida != o.ida ? ida < o.ida : idb < o.idb; }
    };
    enum class Kind { Begin, Step, End };
    struct Event {
        Kind kind;
        Pair pair;
        bool dead = false;     // a collider was destroyed after the event was queued
        bool removal = false;  // an exit caused by a collider leaving the world
    };

    void AddCandidate(const btCollisionObject* o0, const btCollisionObject* o1,
                      const btManifoldPoint& pt);
    void Send(const Event& e, bool toA);
    bool Alive(const Event& e) const;

    std::vector<Pair> candidates_;
    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<Event> events_;
    std::vector<Event> pendingExits_;
    std::size_t cursor_ = 0;  // next event to send while dispatching
};

}  // namespace dustrun
