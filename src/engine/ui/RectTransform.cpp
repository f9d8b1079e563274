/*
 * Works out where an element lies on the screen from its chain of ancestor rects. GetScreenRect
 * climbs to the nearest canvas, or to the screen, then applies each rect's anchors on the way back
 * down, with y up, and flips the result to y down last. Nothing is cached: each call recomputes
 * the chain from the current fields and screen size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include <glm/vec3.hpp>

namespace Engine {

namespace {

// A rectangle with the origin at the bottom left of the screen, y up.
struct UpRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
};

glm::vec2 ScreenSize(const GameObject& object) {
    const Runtime* runtime = object.GetScene().FindRuntime();
    // A zero size also keeps the wide layout off, since 0 > 0 is false.
    if (runtime == nullptr)
        return {0.0f, 0.0f};
    const glm::ivec2 size = runtime->ScreenSize();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

const Canvas* NearestCanvas(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent())
        if (const auto* canvas = t->Owner().GetComponent<Canvas>())
            return canvas;
    return nullptr;
}

float ScaleOf(const GameObject& object) {
    const Canvas* canvas = NearestCanvas(object);
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

// The rectangle within `parent` that the rect's anchors, pivot, position and size give.
UpRect Within(const RectTransform& rect, const UpRect& parent, float scale, glm::vec2 screen) {
    // A square screen keeps the ordinary layout.
    const bool wide = rect.wide && screen.x > screen.y;
    const glm::vec2 anchorMin = wide ? rect.wideAnchorMin : rect.anchorMin;
    const glm::vec2 anchorMax = wide ? rect.wideAnchorMax : rect.anchorMax;
    const glm::vec2 pivot = wide ? rect.widePivot : rect.pivot;
    const glm::vec2 anchoredPosition = wide ? rect.wideAnchoredPosition : rect.anchoredPosition;
    const glm::vec2 sizeDelta = wide ? rect.wideSizeDelta : rect.sizeDelta;
    const glm::vec2 anchorLow = parent.min + anchorMin * parent.size;
    const glm::vec2 anchorHigh = parent.min + anchorMax * parent.size;
    // With a parent 1000 across, anchors 0 and 1, sizeDelta -40 and scale 2, the size is 1000 - 80
    // = 920; a pivot of 0.5 then sits at 500, so the low edge is 40.
    const glm::vec2 size = anchorHigh - anchorLow + sizeDelta * scale;
    const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition * scale;
    return UpRect{pivotAt - size * pivot, size};
}

// A rect not on a canvas, laid out in its nearest ancestor's rect below the nearest canvas (or in the
// screen). Every rect of that chain has the canvas's scale, which is looked for once, at the chain's top.
UpRect LayOutBelowCanvas(const RectTransform& rect, glm::vec2 screen, float& scale) {
    const RectTransform* parentRect = nullptr;
    const Canvas* canvas = nullptr;
    for (const Transform* t = rect.GetTransform().Parent(); t != nullptr && parentRect == nullptr;
         t = t->Parent()) {
        // The canvas is tested first because an object with both components stands for the whole
        // screen, as in LayOut.
        if ((canvas = t->Owner().GetComponent<Canvas>()) != nullptr)
            break;
        parentRect = t->Owner().GetComponent<RectTransform>();
    }
    UpRect parent{{0.0f, 0.0f}, screen};
    // Only the topmost call sets the scale, and it does so before any Within of the chain runs, so
    // each rect sees the same value.
    if (parentRect != nullptr)
        parent = LayOutBelowCanvas(*parentRect, screen, scale);
    else
        scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return Within(rect, parent, scale, screen);
}

UpRect LayOut(const RectTransform& rect) {
    const GameObject& object = rect.GetGameObject();
    const glm::vec2 screen = ScreenSize(object);
    // A canvas fills the screen whatever its own anchors say.
    if (object.GetComponent<Canvas>() != nullptr)
        return UpRect{{0.0f, 0.0f}, screen};
    float scale = 1.0f;
    return LayOutBelowCanvas(rect, screen, scale);
}

void Vec2Field(FieldVisitor& v, std::string_view name, glm::vec2& value) {
    // The value is copied back after the visit, so a visitor that writes to the field changes the
    // member.
    glm::vec3 wide(value, 0.0f);
    v.Field(name, wide);
    value = glm::vec2(wide);
}

} // namespace

void RectTransform::VisitFields(FieldVisitor& v) {
    Vec2Field(v, "anchorMin", anchorMin);
    Vec2Field(v, "anchorMax", anchorMax);
    Vec2Field(v, "pivot", pivot);
    Vec2Field(v, "anchoredPosition", anchoredPosition);
    Vec2Field(v, "sizeDelta", sizeDelta);
    v.Field("wide", wide);
    Vec2Field(v, "wideAnchorMin", wideAnchorMin);
    Vec2Field(v, "wideAnchorMax", wideAnchorMax);
    Vec2Field(v, "widePivot", widePivot);
    Vec2Field(v, "wideAnchoredPosition", wideAnchoredPosition);
    Vec2Field(v, "wideSizeDelta", wideSizeDelta);
}

ScreenRect RectTransform::GetScreenRect() const {
    const UpRect up = LayOut(*this);
    const float screenHeight = ScreenSize(GetGameObject()).y;
    // On a screen 800 high, a rect with its bottom at 100 and height 50 gets its top edge at 650.
    return ScreenRect{up.min.x, screenHeight - (up.min.y + up.size.y), up.size.x, up.size.y};
}

float RectTransform::CanvasScale() const {
    return ScaleOf(GetGameObject());
}

// The pivot can stay as it is: with the parent's size and no offset, it cancels out. The wide
// values are untouched.
void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

} // namespace Engine
