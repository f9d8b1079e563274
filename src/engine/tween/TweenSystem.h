#pragma once

#include "engine/tween/TransformTweenLane.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Tween;

// Advances the running tweens once per frame on scaled time. Tweens added during a frame (also from
// inside a tween's callback) or between frames first advance in the next frame. Finished tweens are
// dropped. A steady frame allocates nothing.
//
// Free-standing tweens of a transform's local position or local scale, most of those running on a
// board, play in lanes of their own (TransformTweenLane), their state in arrays by field. The other
// running tweens sit in one array in the order they started, each with its concrete type, so a frame
// is one pass that advances each through a direct call and closes the gaps of those that ended; the
// lanes' passes come before it, moves first, so the tweens in world space see the frame's local moves.
class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void Add(std::shared_ptr<Tween> tween);
    // Takes in the tweens added since the last frame; the frame loop calls it as a frame begins.
    void BeginFrame();
    void Update(float scaledDelta);
    void KillAll();

    // Tweens playing on their own (a sequence counts once, with its steps).
    std::size_t ActiveCount() const;

private:
    struct Running {
        Tween* tween;
        std::uint8_t kind;
    };
    static bool Runs(const Tween& tween);
    // The lane a tween just added plays in, or null.
    TransformTweenLane* LaneFor(const Tween& tween);
    static void Advance(const Running& running, double seconds);

    std::vector<Running> active_;
    // Owners of active_'s tweens, index for index; dropped only after a frame's pass.
    std::vector<std::shared_ptr<Tween>> owners_;
    std::vector<std::shared_ptr<Tween>> added_;
    TransformTweenLane moves_{TransformTweenLane::Property::LocalPosition};
    TransformTweenLane scales_{TransformTweenLane::Property::LocalScale};
    bool updating_ = false;
};

} // namespace Engine
