#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string_view>

namespace Game {

// Where a rectangle sits in its parent, in the layout units of the 720x1280 canvas: one anchor point
// (shares of the parent from its bottom left), the pivot and the offset from the anchor, and the size.
struct UiRect {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 size{100.0f, 100.0f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 pivot{0.5f, 0.5f};
};

// Builds the game's own interface objects (the map, the settings, the play controls) out of panels,
// labels and buttons under a parent, so each screen's layout reads as a short list.
class UiBuilder {
public:
    struct Style {
        glm::vec4 fill;
        glm::vec4 ink;
        int fontSize;
    };

    static constexpr glm::vec4 Dark{0.05f, 0.08f, 0.16f, 0.94f};
    static constexpr glm::vec4 Opaque{0.05f, 0.08f, 0.16f, 1.0f};
    static constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 Ink{0.106f, 0.106f, 0.141f, 1.0f};
    static constexpr glm::vec4 Gold{1.0f, 0.76f, 0.1f, 1.0f};
    static constexpr glm::vec4 Green{0.36f, 0.78f, 0.45f, 1.0f};
    static constexpr glm::vec4 Slate{0.23f, 0.31f, 0.53f, 1.0f};
    static constexpr glm::vec4 Grey{0.32f, 0.34f, 0.4f, 1.0f};
    static constexpr glm::vec4 Coral{1.0f, 0.48f, 0.42f, 1.0f};

    // A full-screen layer drawn over the screens made before it; dimmed when `fill` has colour.
    static Engine::GameObject* Layer(Engine::Transform& parent, std::string_view name, const glm::vec4& fill);
    static Engine::GameObject* Panel(Engine::Transform& parent, std::string_view name, const UiRect& rect,
                                     const glm::vec4& fill);
    static Engine::Text* Label(Engine::Transform& parent, std::string_view name, const UiRect& rect,
                               std::string_view text, int fontSize, const glm::vec4& ink);
    // A coloured button with a centred label (its child "Label").
    static Engine::Button* Button(Engine::Transform& parent, std::string_view name, const UiRect& rect,
                                  std::string_view text, const Style& style);
    static Engine::Text* LabelOf(const Engine::Button& button);
    static void SetFill(Engine::GameObject& object, const glm::vec4& fill);
    static void Place(Engine::GameObject& object, const UiRect& rect);
    // Where an object placed by Place stands instead on a screen wider than tall.
    static void PlaceWide(Engine::GameObject& object, const UiRect& rect);
    // Switch on or off, or destroy, an object that may already be gone.
    static void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown);
    static void Destroy(const Engine::Ref<Engine::GameObject>& object);

private:
    static Engine::GameObject* Child(Engine::Transform& parent, std::string_view name);
};

} // namespace Game
