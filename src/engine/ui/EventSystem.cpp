#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EdgeBand.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

namespace {

// A button counts even when it is not interactable, so it still covers what lies beneath it.
bool IsTarget(const GameObject& object) {
    if (object.GetComponent<Button>() != nullptr)
        return true;
    const Image* image = object.GetComponent<Image>();
    return image != nullptr && image->raycastTarget;
}

// Visits a tree in draw order (parent, then children in sibling order) and keeps the last target
// under the point.
void FindTopmost(const Transform& transform, const glm::vec2& point, GameObject*& topmost) {
    GameObject& object = transform.Owner();
    if (!object.IsAlive() || !object.ActiveSelf())
        return;
    // A miss does not end the walk, so a child that reaches outside its parent's rectangle can
    // still be hit.
    if (IsTarget(object))
        if (const auto* rect = object.GetComponent<RectTransform>())
            if (rect->GetScreenRect().Contains(point))
                topmost = &object;
    for (const Transform* child : transform.Children())
        FindTopmost(*child, point, topmost);
}

// A band lying wholly in the left or the right half of the screen holds that side; any other holds
// the top or the bottom, whichever its middle is nearer.
void TrimBand(const ScreenRect& r, glm::vec2 middle, glm::vec2& low, glm::vec2& high) {
    if (r.x + r.width <= middle.x)
        low.x = std::max(low.x, r.x + r.width);
    else if (r.x >= middle.x)
        high.x = std::min(high.x, r.x);
    else if (r.Center().y < middle.y)
        low.y = std::max(low.y, r.y + r.height);
    else
        high.y = std::min(high.y, r.y);
}

} // namespace

EventSystem::~EventSystem() {
    for (Canvas* canvas : canvases_)
        canvas->events_ = nullptr;
    for (EdgeBand* band : bands_)
        band->events_ = nullptr;
}

// A canvas or a band knows the system it is listed with, so either may go first.
template <class Item>
void EventSystem::Enlist(Item& item, std::vector<Item*>& list) {
    if (item.events_ == this)
        return;
    if (item.events_ != nullptr)
        item.events_->Unregister(item);
    item.events_ = this;
    list.push_back(&item);
}

template <class Item>
void EventSystem::Delist(Item& item, std::vector<Item*>& list) {
    if (item.events_ != this)
        return;
    item.events_ = nullptr;
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

void EventSystem::Register(Canvas& canvas) {
    Enlist(canvas, canvases_);
}

void EventSystem::Unregister(Canvas& canvas) {
    Delist(canvas, canvases_);
}

void EventSystem::Register(EdgeBand& band) {
    Enlist(band, bands_);
}

void EventSystem::Unregister(EdgeBand& band) {
    Delist(band, bands_);
}

GameObject* EventSystem::TargetAt(const glm::vec2& point) const {
    GameObject* best = nullptr;
    int bestOrder = 0;
    // Canvases are visited in the order they woke; a later one of equal sorting order draws on top.
    for (Canvas* canvas : canvases_) {
        // A nested canvas is skipped because the walk from its root canvas already reaches its
        // objects.
        if (!canvas->IsAlive() || !canvas->GetGameObject().ActiveInHierarchy() || !canvas->IsRootCanvas())
            continue;
        // Equal orders are still searched, so a later canvas can replace the hit. bestOrder
        // changes only on a hit, so a canvas with nothing under the point does not hide lower
        // ones.
        if (best != nullptr && canvas->sortingOrder < bestOrder)
            continue;
        GameObject* found = nullptr;
        FindTopmost(canvas->GetTransform(), point, found);
        if (found != nullptr) {
            best = found;
            bestOrder = canvas->sortingOrder;
        }
    }
    return best;
}

// A band counts when it and every object above it are alive and switched on, and the topmost canvas
// above it is a live one of this system: as if each root canvas's tree were walked, stopping at what
// is off. The order bands are met in does not matter: each only narrows the area.
bool EventSystem::HoldsBand(const EdgeBand& band) const {
    const Canvas* topmost = nullptr;
    for (const Transform* t = &band.GetTransform(); t != nullptr; t = t->Parent()) {
        const GameObject& object = t->Owner();
        if (!object.IsAlive() || !object.ActiveSelf())
            return false;
        if (const Canvas* canvas = object.GetComponent<Canvas>())
            topmost = canvas;
    }
    return topmost != nullptr && topmost->events_ == this;
}

ScreenRect EventSystem::FreeArea(glm::vec2 screenSize) const {
    glm::vec2 low(0.0f);
    glm::vec2 high = screenSize;
    for (const EdgeBand* band : bands_)
        if (band->IsAlive() && HoldsBand(*band))
            if (const auto* rect = band->GetGameObject().GetComponent<RectTransform>())
                TrimBand(rect->GetScreenRect(), screenSize * 0.5f, low, high);
    return {low.x, low.y, std::max(high.x - low.x, 0.0f), std::max(high.y - low.y, 0.0f)};
}

Button* EventSystem::ButtonAt(const glm::vec2& point) const {
    return ButtonOf(TargetAt(point));
}

Button* EventSystem::ButtonOf(GameObject* target) {
    // A release on a button's own picture or label goes to the button.
    for (const Transform* t = target ? &target->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
        // The nearest button decides: a disabled one swallows the click rather than passing it to
        // a button further up.
        if (Button* button = t->Owner().GetComponent<Button>())
            return button->interactable ? button : nullptr;
    }
    return nullptr;
}

void EventSystem::Process(InputState& input) {
    if (!input.released)
        return;
    GameObject* target = TargetAt(input.position);
    // Set for any target, even one without a button, and before the click, so listeners already
    // see it.
    input.releaseTakenByUi = target != nullptr;
    // Comes last because a listener may destroy the target; nothing here reads it afterwards.
    if (Button* button = ButtonOf(target))
        button->Click();
}

} // namespace Engine
