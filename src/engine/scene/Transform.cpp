/*
 * Maintains a tree of local placements and works out world matrices and rotations only when they
 * are needed. Invalidate() marks a subtree stale and tells its watchers; UpdateWorld() later
 * refreshes the ancestors first, then the transform itself. A transform that is up to date
 * therefore has no stale ancestor, and both functions use this to stop early. World-space setters
 * convert into the parent's space and go through the local setters. Links run both ways, so
 * parent_ and the parent's children_ must change together.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

namespace Engine {

// Stopping at a stale transform is sound because everything below it is stale already. Repeated
// moves without a refresh between them thus cost one check, and watchers hear only the first.
void Transform::Invalidate() {
    if (worldStale_)
        return;
    worldStale_ = true;
    for (MoveWatcher* watcher = watchers_; watcher != nullptr; watcher = watcher->nextWatcher_)
        watcher->OnMoved();
    for (Transform* child : children_)
        child->Invalidate();
}

void Transform::UpdateWorld() const {
    // What PrefetchForMove asks for.
    static_assert(std::is_standard_layout_v<Transform>);
    // A glm::mat4 is four vec4 columns, so skipping three lands on the one that holds the
    // translation.
    static_assert(offsetof(Transform, world_) + 3 * sizeof(glm::vec4) == kMoveBytesBegin);
    // With 4-byte pointers (the web build) the link ends 4 bytes short of the bound.
    static_assert(offsetof(Transform, parent_) + sizeof(Transform*) <= kMoveBytesEnd);
    static_assert(kMoveBytesEnd - kMoveBytesBegin <= 64);
    if (!worldStale_)
        return;
    if (parent_) {
        parent_->UpdateWorld();
        world_ = parent_->world_ * LocalMatrix();
        // Kept apart from the matrix so that scale does not enter it; normalising stops rounding
        // errors from growing down a deep chain.
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
        world_ = LocalMatrix();
        worldRotation_ = localRotation_;
    }
    worldStale_ = false;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

// The local position is already a point in the parent's space, so the parent's matrix suffices and
// this transform's own stale state is left alone.
glm::vec3 Transform::Position() const {
    return parent_ ? glm::vec3(parent_->LocalToWorldMatrix() * glm::vec4(localPosition_, 1.0f))
                   : localPosition_;
}

glm::quat Transform::Rotation() const {
    if (!parent_)
        return localRotation_;
    parent_->UpdateWorld();
    return glm::normalize(parent_->worldRotation_ * localRotation_);
}

// Needs an invertible parent matrix, so no ancestor may have a zero scale on an axis.
void Transform::SetPosition(const glm::vec3& worldPosition) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocalMatrix() * glm::vec4(worldPosition, 1.0f))
                             : worldPosition);
}

void Transform::SetRotation(const glm::quat& worldRotation) {
    // World rotation is parent times local, hence the inverse on the left. Under a parent turned
    // 90 degrees about Y, a world turn of 120 about Y gives a local 30.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * worldRotation : worldRotation);
}

glm::quat Transform::LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    const float length = glm::length(direction);
    // Written as a negation so that a NaN length is caught too; such directions yield the
    // identity.
    if (!(length > 1e-6f) || !std::isfinite(length))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 forward = direction / length;
    glm::vec3 upAxis = up;
    // An up vector parallel to forward, or zero, gives no sideways axis. Looking along (0, 1, 0)
    // with the same up switches to Z, since |y| is not below 0.99.
    if (glm::length(glm::cross(upAxis, forward)) < 1e-6f)
        upAxis = std::abs(forward.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    return glm::normalize(glm::quatLookAtLH(forward, upAxis));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 direction = target - Position();
    // Returning here keeps the current rotation, where LookRotation() would give the identity.
    if (glm::length(direction) < 1e-6f)
        return;
    SetRotation(LookRotation(direction, up));
}

void Transform::Detach() {
    if (!parent_)
        return;
    // Children mostly leave newest first (a tree is destroyed that way), so the search starts at the back.
    auto& siblings = parent_->children_;
    const auto at = std::find(siblings.rbegin(), siblings.rend(), this);
    // A reverse iterator's base() is one element further on, so it is advanced first. For B in [A,
    // B, C], at.base() is C and next(at).base() is B.
    if (at != siblings.rend())
        siblings.erase(std::next(at).base());
    parent_->UpdateMovesAlone();
    parent_ = nullptr;
}

// A parent at or below this transform is refused, as a cycle would make the tree recursion
// endless. Null makes a root. Keeping the world placement covers position and rotation only: a
// local scale of 1 moved under a parent scaled by 2 shows as 2.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Only a transform with children can be above the new parent.
    if (parent == parent_ || parent == this || (parent && !children_.empty() && parent->IsChildOf(*this)))
        return;
    // The world placement is only needed when it is to stay.
    const glm::vec3 worldPosition = worldPositionStays ? Position() : glm::vec3(0.0f);
    const glm::quat worldRotation = worldPositionStays ? Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The world values above are read first because they depend on the old parent_.
    Detach();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->movesAlone_ = false;
    }
    // Cleared so that Invalidate() does not return at once on a transform already stale, which
    // would leave its watchers unaware of the new parent.
    worldStale_ = false;
    Invalidate();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    owner_->GetScene().WakeWaitingStarts(*owner_);
}

std::size_t Transform::SiblingIndex() const {
    if (!parent_)
        return 0;
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
}

// The index counts places after removal: moving A to 1 in [A, B, C] gives [B, A, C]. Larger values
// are cut to the end.
void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

// The link lives in the watcher itself, so it can be in one list at a time and must be taken out
// before it is destroyed.
void Transform::Watch(MoveWatcher& watcher) {
    watcher.nextWatcher_ = watchers_;
    watchers_ = &watcher;
    movesAlone_ = false;
}

void Transform::Unwatch(MoveWatcher& watcher) {
    // Walking the links rather than the watchers lets the head be removed like any other; an
    // unlisted watcher changes nothing.
    for (MoveWatcher** link = &watchers_; *link != nullptr; link = &(*link)->nextWatcher_) {
        if (*link == &watcher) {
            *link = watcher.nextWatcher_;
            watcher.nextWatcher_ = nullptr;
            UpdateMovesAlone();
            return;
        }
    }
}

// Strict: a transform is not its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t != nullptr; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

} // namespace Engine
