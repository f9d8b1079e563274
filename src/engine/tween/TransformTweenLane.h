#pragma once

#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class TransformTween;
class Tween;

// The free-standing tweens of one local vector property of transforms (local position, or local
// scale), their state kept field by field in arrays: a frame is one pass down the arrays that writes
// every placement and marks it moved. The tween objects stay the handles (kill, completion and its
// call, links); the pass touches one only as it begins or ends. A tween's ease and link are read
// when it begins.
class TransformTweenLane {
public:
    enum class Property : std::uint8_t { LocalPosition, LocalScale };

    explicit TransformTweenLane(Property property)
        : property_(property) {}
    ~TransformTweenLane();
    TransformTweenLane(const TransformTweenLane&) = delete;
    TransformTweenLane& operator=(const TransformTweenLane&) = delete;

    // Takes in a tween of this lane's property that has not begun.
    void Add(std::shared_ptr<Tween> owner, TransformTween& tween);
    // Advances every tween by `seconds` (none when it is not positive), then drops the ones over.
    void Update(double seconds);
    void KillAll();
    std::size_t Count() const;

    // Called by Tween::Kill.
    void Kill(std::uint32_t index) { killed_[index] = 1; }

private:
    struct Curve {
        Ease ease;
        float amplitude;
        float period;
    };

    // True when the tween at `i` is over (completed, killed, stopped, or taken by a sequence).
    template <Property kProperty>
    bool Advance(std::size_t i, double seconds);
    template <Property kProperty>
    void Apply(std::size_t i, float eased);
    template <Property kProperty>
    bool Begin(std::size_t i);
    void Compact(const std::vector<std::uint8_t>& over);
    // Transforms live apart; asking for the ones a few tweens ahead hides the wait for memory on
    // large boards. Only their addresses are taken: a tween not reached yet may have lost its target.
    static constexpr std::size_t kLookAhead = 16;
    void Detach(std::size_t i);

    Property property_;
    std::vector<std::shared_ptr<Tween>> owners_;
    std::vector<TransformTween*> tweens_;
    std::vector<Transform*> targets_;
    // The linked objects' liveness, read every pass.
    std::vector<std::shared_ptr<const Liveness>> links_;
    std::vector<glm::vec3> from_;
    std::vector<glm::vec3> to_;
    std::vector<double> elapsed_;
    std::vector<double> duration_;
    std::vector<Curve> curves_;
    std::vector<std::uint8_t> begun_;
    std::vector<std::uint8_t> killed_;
    // Per tween of the last pass: over, to be dropped.
    std::vector<std::uint8_t> over_;
};

} // namespace Engine
