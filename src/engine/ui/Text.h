#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/TextAnchor.h"

#include <glm/vec4.hpp>

#include <string>

namespace Engine {

// A text label drawn in its object's RectTransform rectangle.
class Text final : public Component {
    SPOTFIGHT_COMPONENT(Text)
public:
    bool IsDrawn() const override { return true; }
    std::string text;
    int fontSize = 32;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // A dark edge around the glyphs, for text laid over the picture (world labels always have one).
    bool outline = false;
    // World labels of a higher priority are placed first and read on top of the others.
    int priority = 0;

    // "alignment" is the TextAnchor's number (0 upper left ... 8 lower right); others read as 4.
    void VisitFields(FieldVisitor& v) override;
};

} // namespace Engine
