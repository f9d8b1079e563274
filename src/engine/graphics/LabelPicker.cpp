/*
 * Moves a tap on a world label to the screen point of the label's parent object.
 */
#include "engine/graphics/LabelPicker.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"

namespace Engine {

glm::vec2 LabelPicker::TapPoint(LabelPicker* picker, const Camera& camera, glm::vec2 point) {
    if (picker == nullptr)
        return point;
    const GameObject* label = picker->LabelAt(point);
    const Transform* figure = label != nullptr ? label->GetTransform().Parent() : nullptr;
    if (figure == nullptr)
        return point;
    const glm::vec3 foot = camera.WorldToScreenPoint(figure->Position());
    // A foot without a positive z in screen space leaves the tap where it was.
    return foot.z > 0.0f ? glm::vec2(foot) : point;
}

} // namespace Engine
