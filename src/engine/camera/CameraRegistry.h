#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

class Camera;

// The cameras of the running scene, in the order they woke. Owned by the runtime.
class CameraRegistry {
public:
    CameraRegistry() = default;
    ~CameraRegistry();
    CameraRegistry(const CameraRegistry&) = delete;
    CameraRegistry& operator=(const CameraRegistry&) = delete;

    void Register(Camera& camera);
    void Unregister(Camera& camera);

    Camera* Main() const;
    std::size_t Count() const { return cameras_.size(); }
    Camera* At(std::size_t index) const { return cameras_.at(index); }

private:
    std::vector<Camera*> cameras_;
};

} // namespace Engine
