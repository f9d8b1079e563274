#pragma once

#include <glm/vec2.hpp>

namespace Engine {

class Camera;
class GameObject;

// The world labels as the player sees them, for taps: a release over a label counts where the figure
// the label rides on stands (its parent's position), so a tap on a hit-point number is a tap on its
// spot. The host installs the picker in its runtime's services, which lays labels out as they are
// drawn; with none installed a release counts where it is.
class LabelPicker {
public:
    virtual ~LabelPicker() = default;
    // The label object drawn topmost at this screen point (pixels, origin top left), or null.
    virtual const GameObject* LabelAt(glm::vec2 point) = 0;

    // Where a release at `point` lands in the world, as a screen point seen through `camera`; null
    // `picker`: where it is.
    static glm::vec2 TapPoint(LabelPicker* picker, const Camera& camera, glm::vec2 point);
};

} // namespace Engine
