#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

class Tween;

// Advances the running tweens once per frame on scaled time. Tweens added during a frame (also from
// inside a tween's callback) or between frames first advance in the next frame. Finished tweens are
// dropped. A steady frame allocates nothing.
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
    std::vector<std::shared_ptr<Tween>> active_;
    std::vector<std::shared_ptr<Tween>> added_;
    bool updating_ = false;
};

} // namespace Engine
