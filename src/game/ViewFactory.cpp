/*
 * Puts a copy of a template into a scene at a given placement. A missing template costs one log
 * line and a null result, so callers test what they get back.
 */
#include "game/ViewFactory.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/quaternion.hpp>

namespace Game {

Engine::GameObject* ViewFactory::Copy(const Engine::GameObject* original, const ViewPlacement& at,
                                      std::string_view noTemplate, std::string_view subject) {
    if (original == nullptr) {
        Engine::Log::ErrorFormat(noTemplate, subject);
        return nullptr;
    }
    // A parent decides the scene, so the copy never lands in a different scene from its parent.
    Engine::Scene& scene =
        at.parent != nullptr ? at.parent->Owner().GetScene() : Engine::Runtime::Current().scene;
    Engine::GameObject* copy =
        at.position ? scene.Instantiate(*original, *at.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), at.parent)
                    : scene.Instantiate(*original, at.parent);
    if (copy != nullptr && at.lastSibling)
        copy->GetTransform().SetAsLastSibling();
    return copy;
}

} // namespace Game
