#pragma once

#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

namespace Engine {

// A particle effect: a burst of small flat-coloured particles thrown out from the object's position
// when the object appears, drawn by the renderer for `lifetime` seconds.
class ParticleBurst final : public Component {
    SPOTFIGHT_COMPONENT(ParticleBurst)
public:
    bool IsDrawn() const override { return true; }
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    int count = 16;
    float speed = 3.0f;
    float size = 0.2f;
    float lifetime = 0.8f;
    float gravity = 6.0f;

    void VisitFields(FieldVisitor& v) override {
        v.Field("color", color);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("size", size);
        v.Field("lifetime", lifetime);
        v.Field("gravity", gravity);
    }
};

} // namespace Engine
