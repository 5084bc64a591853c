/*
 * Reaches the scene, engine and transform through the owning object, and tells the scene when the
 * enabled flag changes.
 */
#include "platform/core/component.h"

#include "platform/core/scene.h"

namespace dustrun {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already set here, so running() gives the new answer during both calls.
    owner_->scene().SyncHookLists(*this);
    owner_->scene().OnEnabledChanged(*this);
}

bool Component::Implements(std::uint8_t hooks) const { return (type_->hooks & hooks) != 0; }

bool Component::running() const { return enabled_ && !destroyed_ && owner_->activeInScene(); }

}  // namespace dustrun
