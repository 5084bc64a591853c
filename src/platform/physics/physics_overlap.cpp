// Box queries on the broad phase alone: which solids could be near, without the narrow phase.
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace dustrun {

namespace {

bool Tagged(const Collider* c, std::initializer_list<std::string_view> tags) {
    if (!c) return false;
    for (std::string_view t : tags)
        if (c->object().HasTag(t)) return true;
    return false;
}

// Notes whether any proxy's object holds a tagged solid collider (the broad phase walks on
// whatever process answers, so the rest only return early).
class TaggedSolidCallback : public btBroadphaseAabbCallback {
  public:
    TaggedSolidCallback(std::initializer_list<std::string_view> tags,
                        const btCollisionObject* ignore)
        : tags_(tags), ignore_(ignore) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (found) return false;
        // What a ray query may hit: solids of every group, no triggers.
        if (!(proxy->m_collisionFilterGroup & group::kAll) ||
            !(proxy->m_collisionFilterMask & group::kAll))
            return true;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ignore_ || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return true;
        switch (static_cast<BulletOwner>(o->getUserIndex())) {
            case BulletOwner::Collider:
                found = Tagged(static_cast<const Collider*>(o->getUserPointer()), tags_);
                break;
            case BulletOwner::Body:
                for (const Collider* c :
                     static_cast<const BodyState*>(o->getUserPointer())->children)
                    found = found || Tagged(c, tags_);
                break;
            default:
                break;
        }
        return !found;
    }
    bool found = false;

  private:
    std::initializer_list<std::string_view> tags_;
    const btCollisionObject* ignore_;
};

}  // namespace

bool PhysicsWorld::AnyTaggedSolidIn(const Vec3& lo, const Vec3& hi,
                                    std::initializer_list<std::string_view> tags,
                                    const RigidBody* ignore) {
    Sync();
    TaggedSolidCallback cb(tags, ignore ? ignore->state_->body.get() : nullptr);
    broadphase_->aabbTest(ToBt(glm::min(lo, hi)), ToBt(glm::max(lo, hi)), cb);
    return cb.found;
}

}  // namespace dustrun
