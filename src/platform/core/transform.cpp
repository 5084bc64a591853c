/*
 * Converts poses between local and world space by walking the parent links, and edits the tree
 * those links form. Only the local pose is stored, so moving a parent moves its subtree with
 * nothing to refresh, while a world read costs a walk to the root. At each level a point is
 * scaled, then rotated, then shifted.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene.h"

namespace dustrun {

// A parent from inside this subtree is refused, as it would close a cycle. With keepWorld the
// world position and rotation are restored, but not the world scale.
void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Read through the old parent, so this must come before the links change.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    Transform* old = parent_;
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if ((old == nullptr) != (parent_ == nullptr))
        owner_->scene().OnRootChanged(*owner_, parent_ == nullptr);
    owner_->RefreshActiveInScene();
    if (keepWorld) SetPositionAndRotation(worldPos, worldRot);
}

// A transform counts as its own child here.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

namespace {
// Deeper trees than this (none in the game's data) take the recursive path.
constexpr int kWalkDepth = 32;
}  // namespace

Quat Transform::rotation() const {
    if (!parent_) return localRotation;
    // The product runs from the root down, as parent.rotation() * localRotation does.
    const Transform* chain[kWalkDepth];
    int n = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        // Reached with 33 or more levels: each call peels off one node until 32 remain.
        if (n == kWalkDepth) return parent_->rotation() * localRotation;
        chain[n++] = t;
    }
    Quat q = chain[n - 1]->localRotation;
    for (int i = n - 2; i >= 0; --i) q = q * chain[i]->localRotation;
    return q;
}

void Transform::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform* chain[kWalkDepth];
    int n = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        if (n == kWalkDepth) {
            position = this->position();
            rotation = this->rotation();
            return;
        }
        chain[n++] = t;
    }
    // Already in the parent's space, so the loop starts at the parent. A local x of 3 under an
    // unrotated root at x 10 with scale 2 gives 10 + 2 * 3 = 16.
    Vec3 p = localPosition;
    for (int i = 1; i < n; ++i)
        p = chain[i]->localPosition + chain[i]->localRotation * (chain[i]->localScale * p);
    Quat q = chain[n - 1]->localRotation;
    for (int i = n - 2; i >= 0; --i) q = q * chain[i]->localRotation;
    position = p;
    rotation = q;
}

// Multiplies axis by axis and ignores rotation, so it is inexact for a rotated child under an
// uneven scale.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

void Transform::SetPosition(const Vec3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const Quat& world) {
    // Solves world = parent * local for local; normalizing keeps rounding errors from piling up.
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

Mat4 Transform::LocalToWorld() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                 glm::scale(Mat4(1.0f), localScale);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    Vec3 p = localPosition + localRotation * (localScale * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down with its steps reversed: 16 becomes (16 - 10) / 2 = 3.
// An axis with zero scale has no inverse and gives 0 instead of a division by zero.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 s = localScale;
    Vec3 unrotated = glm::inverse(localRotation) * (p - localPosition);
    return Vec3(s.x != 0 ? unrotated.x / s.x : 0, s.y != 0 ? unrotated.y / s.y : 0,
                s.z != 0 ? unrotated.z / s.z : 0);
}

Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}

}  // namespace dustrun
