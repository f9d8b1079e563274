#pragma once

#include "engine/ui/ScreenRect.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <vector>

namespace Engine {

class Button;
class Canvas;
class EdgeBand;
class InputState;
class GameObject;

// Routes pointer releases to the user interface. On a frame whose pointer was released, it finds the
// topmost target under the pointer across the root canvases (the last drawn: higher sortingOrder,
// then later canvas, then later in tree order): an object with a Button or with an Image that is a
// raycast target, active in the hierarchy, whose RectTransform rectangle contains the pointer. The
// release goes to the nearest Button on that object or above it, if that button is interactable.
// A blocking panel above a button therefore takes the release from it. A release on any target is
// the UI's: it is marked taken, so the world behind (Input::GetPointerUp) does not see it.
class EventSystem {
public:
    EventSystem() = default;
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void Process(InputState& input);

    // The button that a release at this point would click, or null.
    Button* ButtonAt(const glm::vec2& pixelTopLeft) const;
    // The topmost target object at this point, or null.
    GameObject* TargetAt(const glm::vec2& pixelTopLeft) const;

    // The screen less the bands that active EdgeBand elements hold along its edges: an element wholly
    // in the left (right) half holds the band left (right) of its far edge; of the others, one whose
    // centre lies in the upper half holds the band above its bottom edge, any other the band below its
    // top edge.
    ScreenRect FreeArea(glm::vec2 screenSize) const;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    std::size_t CanvasCount() const { return canvases_.size(); }
    void Register(EdgeBand& band);
    void Unregister(EdgeBand& band);

private:
    static Button* ButtonOf(GameObject* target);
    bool HoldsBand(const EdgeBand& band) const;
    template <class Item>
    void Enlist(Item& item, std::vector<Item*>& list);
    template <class Item>
    void Delist(Item& item, std::vector<Item*>& list);

    std::vector<Canvas*> canvases_;
    std::vector<EdgeBand*> bands_;
};

} // namespace Engine
