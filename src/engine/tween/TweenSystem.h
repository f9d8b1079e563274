#pragma once

namespace Engine {

// Placeholder until the tweening facility lands: advances nothing.
class TweenSystem {
public:
    void Update(float /*scaledDelta*/) {}
};

} // namespace Engine
