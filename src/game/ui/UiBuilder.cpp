/*
 * Assembles interface objects from engine components, with every builder starting from a bare
 * child object that then gets a rectangle and its visuals. Larger pieces reuse smaller ones: a
 * button is a panel with a button component and a stretched label inside. The class keeps no
 * state, so the scene owns what is made and callers hold plain pointers or Refs. The wide
 * placement is an addition to the normal one and needs the object to have its rectangle first.
 */
#include "game/ui/UiBuilder.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Game {

Engine::GameObject* UiBuilder::Child(Engine::Transform& parent, std::string_view name) {
    return parent.Owner().GetScene().CreateGameObject(name, &parent);
}

void UiBuilder::Place(Engine::GameObject& object, const UiRect& rect) {
    auto* placed = object.GetComponent<Engine::RectTransform>();
    if (placed == nullptr)
        placed = object.AddComponent<Engine::RectTransform>();
    // Both anchors take the same point, so sizeDelta is the size itself and not a margin. A
    // default UiRect in a 720x1280 parent is centred on (360, 640) and covers x 310 to 410 and y
    // 590 to 690.
    placed->anchorMin = rect.anchor;
    placed->anchorMax = rect.anchor;
    placed->pivot = rect.pivot;
    placed->anchoredPosition = rect.offset;
    placed->sizeDelta = rect.size;
}

void UiBuilder::PlaceWide(Engine::GameObject& object, const UiRect& rect) {
    auto* placed = object.GetComponent<Engine::RectTransform>();
    // Without a rectangle there is no normal placement to vary, so the call does nothing; unlike
    // Place, it adds no component.
    if (placed == nullptr)
        return;
    placed->wide = true;
    placed->wideAnchorMin = rect.anchor;
    placed->wideAnchorMax = rect.anchor;
    placed->widePivot = rect.pivot;
    placed->wideAnchoredPosition = rect.offset;
    placed->wideSizeDelta = rect.size;
}

void UiBuilder::SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::Object::Exists(object.Get()))
        object->SetActive(shown);
}

void UiBuilder::Destroy(const Engine::Ref<Engine::GameObject>& object) {
    if (Engine::Object::Exists(object.Get()))
        Engine::Object::Destroy(object.Get());
}

void UiBuilder::SetFill(Engine::GameObject& object, const glm::vec4& fill) {
    // An object without an Image is left as it is, such as a Layer made with a fill of zero alpha.
    if (auto* image = object.GetComponent<Engine::Image>())
        image->color = fill;
}

Engine::GameObject* UiBuilder::Layer(Engine::Transform& parent, std::string_view name,
                                     const glm::vec4& fill) {
    Engine::GameObject* layer = Child(parent, name);
    layer->AddComponent<Engine::RectTransform>()->Stretch();
    // Alpha alone decides: {1, 1, 1, 0} gives a layer with no Image at all.
    if (fill.w > 0.0f) {
        auto* image = layer->AddComponent<Engine::Image>();
        image->color = fill;
    }
    return layer;
}

Engine::GameObject* UiBuilder::Panel(Engine::Transform& parent, std::string_view name, const UiRect& rect,
                                     const glm::vec4& fill) {
    Engine::GameObject* panel = Child(parent, name);
    Place(*panel, rect);
    panel->AddComponent<Engine::Image>()->color = fill;
    return panel;
}

Engine::Text* UiBuilder::Label(Engine::Transform& parent, std::string_view name, const UiRect& rect,
                               std::string_view text, int fontSize, const glm::vec4& ink) {
    Engine::GameObject* object = Child(parent, name);
    Place(*object, rect);
    auto* label = object->AddComponent<Engine::Text>();
    label->text = std::string(text);
    label->fontSize = fontSize;
    label->color = ink;
    label->alignment = Engine::TextAnchor::MiddleCenter;
    return label;
}

Engine::Button* UiBuilder::Button(Engine::Transform& parent, std::string_view name, const UiRect& rect,
                                  std::string_view text, const Style& style) {
    Engine::GameObject* object = Panel(parent, name, rect, style.fill);
    auto* button = object->AddComponent<Engine::Button>();
    Engine::Text* label = Label(object->GetTransform(), "Label", {}, text, style.fontSize, style.ink);
    // Label has placed the text with a default rectangle, so the component exists here; stretching
    // replaces that 100x100 box with the button's whole area.
    label->GetGameObject().GetComponent<Engine::RectTransform>()->Stretch();
    return button;
}

Engine::Text* UiBuilder::LabelOf(const Engine::Button& button) {
    return button.GetGameObject().GetComponentInChildren<Engine::Text>();
}

} // namespace Game
