#include "engine/graphics/LabelPicker.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
LabelPicker* installed = nullptr;
} // namespace

void LabelPicker::SetCurrent(LabelPicker* picker) {
    installed = picker;
}

glm::vec2 LabelPicker::TapPoint(const Camera& camera, glm::vec2 point) {
    if (installed == nullptr)
        return point;
    const GameObject* label = installed->LabelAt(point);
    const Transform* figure = label != nullptr ? label->GetTransform().Parent() : nullptr;
    if (figure == nullptr)
        return point;
    const glm::vec3 foot = camera.WorldToScreenPoint(figure->Position());
    return foot.z > 0.0f ? glm::vec2(foot) : point;
}

} // namespace Engine
