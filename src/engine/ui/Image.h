#pragma once

#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

namespace Engine {

// A flat-coloured panel filling its object's RectTransform rectangle. A raycast target catches pointer
// releases over it, so buttons drawn below it do not get them.
class Image final : public Component {
    SPOTFIGHT_COMPONENT(Image)
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    void VisitFields(FieldVisitor& v) override {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
    }
};

} // namespace Engine
