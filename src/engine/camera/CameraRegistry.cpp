/*
 * Keeps a list of non-owning camera pointers, with each camera's registry_ pointing back to the
 * list that holds it; the two change together, so a camera is listed at most once.
 */
#include "engine/camera/CameraRegistry.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Engine {

CameraRegistry::~CameraRegistry() {
    // Cameras may outlive the list, and their destructors would otherwise unregister from a dead
    // registry.
    for (Camera* camera : cameras_)
        camera->registry_ = nullptr;
}

void CameraRegistry::Register(Camera& camera) {
    if (camera.registry_ == this)
        return;
    if (camera.registry_ != nullptr)
        camera.registry_->Unregister(camera);
    camera.registry_ = this;
    cameras_.push_back(&camera);
}

void CameraRegistry::Unregister(Camera& camera) {
    if (camera.registry_ != this)
        return;
    camera.registry_ = nullptr;
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

Camera* CameraRegistry::Main() const {
    for (Camera* camera : cameras_)
        if (camera->IsAlive() && camera->isMain && camera->GetGameObject().ActiveInHierarchy())
            return camera;
    return nullptr;
}

} // namespace Engine
