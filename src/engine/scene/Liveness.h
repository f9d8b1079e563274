#pragma once

namespace Engine {

// What every handle to an object shares: whether the object still exists.
struct Liveness {
    bool alive = true;
};

} // namespace Engine
