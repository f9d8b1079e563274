#pragma once

namespace Engine {

// What the pick stage tells when a release lands on the collider of the object it listens on.
class PickTarget {
public:
    virtual void OnPicked() = 0;

protected:
    PickTarget() = default;
    ~PickTarget() = default;
    PickTarget(const PickTarget&) = default;
    PickTarget& operator=(const PickTarget&) = default;
};

} // namespace Engine
