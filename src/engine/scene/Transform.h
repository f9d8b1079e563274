#pragma once

#include "engine/core/SlabAllocator.h"
#include "engine/scene/MoveWatcher.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace Engine {

class GameObject;

// Placement of a scene object in its parent's space and its place in the hierarchy.
// Axes: +X right, +Y up, +Z forward; rotations are unit quaternions.
class Transform {
public:
    // Most transforms have a few children; their list lives in the slab pool.
    using ChildList = std::vector<Transform*, SlabAllocator<Transform*>>;

    explicit Transform(GameObject& owner)
        : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return *owner_; }

    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Invalidate();
    }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        Invalidate();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Invalidate();
    }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    // Turns so that the forward axis points at the target, keeping up as close to `up` as possible.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    glm::mat4 LocalMatrix() const { return ComposeLocal(localPosition_, localRotation_, localScale_); }
    // Translation, rotation and scale written straight into the columns: the same values as multiplying
    // the three matrices out, without the products.
    static glm::mat4 ComposeLocal(const glm::vec3& position, const glm::quat& rotation,
                                  const glm::vec3& scale) {
        glm::mat4 m = glm::mat4_cast(rotation);
        m[0] *= scale.x;
        m[1] *= scale.y;
        m[2] *= scale.z;
        m[3] = glm::vec4(position, 1.0f);
        return m;
    }
    // Cached until this transform or one above it changes.
    const glm::mat4& LocalToWorldMatrix() const {
        if (worldStale_)
            UpdateWorld();
        return world_;
    }
    glm::mat4 WorldToLocalMatrix() const;

    Transform* Parent() const { return parent_; }
    // worldPositionStays: keep the world placement (true) or the local values (false).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return children_.at(index); }
    const ChildList& Children() const { return children_; }
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    std::size_t SiblingIndex() const;
    void SetAsLastSibling();
    void SetSiblingIndex(std::size_t index);
    bool IsChildOf(const Transform& ancestor) const;

    // The rotation whose forward axis is `direction` and whose up is as close to `up` as possible.
    static glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0, 1, 0));

    // For writers that mark what they moved themselves (the tweens): these set the value but leave
    // the cached world placements as they are, so nothing may read them before MarkWorldStale.
    void WriteLocalPositionUnmarked(const glm::vec3& p) { localPosition_ = p; }
    void WriteLocalScaleUnmarked(const glm::vec3& s) { localScale_ = s; }
    // For the position tweens: on a transform with nothing below it and no watcher, whose world
    // placement and its parent's are current, a new local position only moves the translation column
    // of the world matrix; it is worked out here as reading would (the same products, in the same
    // order), so the placement stays current. Otherwise the same as writing unmarked and marking.
    void MoveLocalPosition(const glm::vec3& p) {
        // By component: a copy of the whole vector is made of two loads that cannot take the three
        // values just stored, and waits for them.
        localPosition_.x = p.x;
        localPosition_.y = p.y;
        localPosition_.z = p.z;
        if (worldStale_ || !movesAlone_ || (parent_ && parent_->worldStale_)) {
            MarkWorldStale();
            return;
        }
        if (parent_) {
            const glm::mat4& above = parent_->world_;
            world_[3] = above[0] * p.x + above[1] * p.y + above[2] * p.z + above[3] * 1.0f;
        } else {
            world_[3] = glm::vec4(p, 1.0f);
        }
    }
    // Marks the world placements of this transform and everything below it as stale, telling the
    // watchers; inline, so a transform already stale costs one test.
    void MarkWorldStale() {
        if (worldStale_)
            return;
        if (movesAlone_)
            worldStale_ = true;
        else
            Invalidate();
    }

    // Asks for the memory a move and a read of the placement touch (the translation column through
    // the parent link, at the front), for a writer that knows which transform comes a few steps on.
    // Only the address is used: the transform may be gone by then.
    static void PrefetchForMove([[maybe_unused]] const Transform* transform) {
#if defined(__GNUC__) || defined(__clang__)
        const auto* bytes = reinterpret_cast<const char*>(transform);
        __builtin_prefetch(bytes + kMoveBytesBegin, 1);
        __builtin_prefetch(bytes + kMoveBytesEnd - 1, 1);
#endif
    }

    // The watcher is told each time this transform's world placement goes stale. A watcher reads the
    // placement again (which makes it current) before it needs to be told of the next move: below a
    // stale transform, moves are not passed on.
    void Watch(MoveWatcher& watcher);
    void Unwatch(MoveWatcher& watcher);

private:
    // From the translation column to the end of the parent link (64-bit); checked beside the definitions.
    static constexpr std::size_t kMoveBytesBegin = 48;
    static constexpr std::size_t kMoveBytesEnd = 88;
    void Detach();
    void UpdateMovesAlone() {
        movesAlone_ = children_.empty() && watchers_ == nullptr;
    }
    // Marks this transform and everything below it as moved, telling the watchers. A transform whose
    // world placement is stale has stale ones below it too, so marking stops there.
    void Invalidate();
    void UpdateWorld() const;

    // What a frame's moves and reads touch, together: the world matrix, its translation column last,
    // then what a move of a transform reads and writes, so a move and a read of a placement meet one
    // or two cache lines (a transform is over three).
    mutable glm::mat4 world_{1.0f};
    glm::vec3 localPosition_{0.0f};
    mutable bool worldStale_ = true;
    // No children and no watchers: going stale concerns this transform alone.
    bool movesAlone_ = true;
    Transform* parent_ = nullptr;
    // Read when a placement is worked out again, or the hierarchy changes.
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    MoveWatcher* watchers_ = nullptr;
    ChildList children_;
    GameObject* owner_;
};

} // namespace Engine
