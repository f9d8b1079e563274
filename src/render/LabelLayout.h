#pragma once

#include "engine/camera/ScreenProjection.h"
#include "engine/ui/ScreenRect.h"
#include "render/GlyphQuad.h"

#include <glm/vec2.hpp>

#include <optional>
#include <vector>

namespace Engine {
class Camera;
class GameObject;
class Text;
} // namespace Engine

namespace Render {

class Font;

// Places the world-space labels (texts without a RectTransform) of one frame on the screen, in the
// runtime's screen pixels (origin top left). A label belongs to the figure it rides on (its parent's
// meshes): it sits just above the figure's projected top, whatever the camera's tilt, at its
// perspective size kept between a readable minimum and a maximum share of the screen. Where it would
// overlap a label placed before it or cover a LabelKeepOut object's box, it moves beside or onto its
// figure (and if need be gets smaller, not below the minimum), never to a place nearer another
// tappable box (a BoxCollider) than the one its figure stands on. Labels of a higher priority are
// placed first; each is kept inside the screen's free area. The renderer draws what it places, and the
// session's dump reports it. Allocates nothing once its buffers have grown to the scene's label count.
class LabelLayout {
public:
    // A label's text height in world units per unit of its font size.
    static constexpr float kWorldUnitsPerFontSize = 0.028f;
    // Label sizes as shares of the screen's smaller side.
    static constexpr float kMinShare = 0.038f;
    static constexpr float kMaxShare = 0.065f;
    // The dark edge of a label, in pixels per pixel of text size.
    static constexpr float kOutlineShare = 0.14f;

    struct Placed {
        const Engine::Text* text;
        glm::vec2 centre;
        float pixelSize;
        float depth;
        // What is drawn: the glyphs with their outline.
        Engine::ScreenRect rect;
        // The figure's box on the screen, and where it stands.
        glm::vec2 figureLo, figureHi;
        glm::vec2 foot;
        // Placed nearer its own spot than any other (not where nothing was free).
        bool byOwnSpot;
    };

    explicit LabelLayout(const Font& font);

    // The screen box of what an object's own and its children's meshes cover (their unit boxes, as
    // projected through the camera); none when nothing of them is in front of it.
    static std::optional<Engine::ScreenRect> MeshesOnScreen(const Engine::GameObject& object,
                                                            const Engine::Camera& camera);
    static std::optional<Engine::ScreenRect> MeshesOnScreen(const Engine::GameObject& object,
                                                            const Engine::ScreenProjection& projection);

    // Starts a frame seen through this camera (null: nothing is placed) on a screen of this size;
    // labels are kept inside `area` where they fit (the part of the screen no UI band holds).
    void Begin(const Engine::Camera* camera, glm::vec2 screen, const Engine::ScreenRect& area);
    // Takes what the object brings: a label, a box to keep clear, or nothing.
    void Collect(const Engine::GameObject& object);
    // Places the labels collected: higher priority first, then nearer ones first. The renderer draws
    // them in reverse, so the first placed reads on top.
    const std::vector<Placed>& Solve();

private:
    struct Candidate {
        glm::vec2 centre;
        float size;
        // The glyphs' box around the centre, for this size.
        glm::vec2 lo, hi;
    };

    void AddKeepOut(const Engine::GameObject& object);
    void AddPlace(const Engine::GameObject& object);
    // The figure's box and foot on the screen, from the label's parent.
    void MeasureFigure(Placed& label) const;
    // Whether a label whose drawn box has this centre is nearer the box its figure stands on than any other.
    bool NearestOwnPlace(glm::vec2 centre, glm::vec2 foot) const;
    void Measure(const Engine::Text& text, float size, glm::vec2& lo, glm::vec2& hi);
    glm::vec2 KeepInside(glm::vec2 centre, glm::vec2 lo, glm::vec2 hi) const;
    // The area of the labels placed so far (with the gap kept between labels) that the rect covers.
    float LabelOverlap(const Engine::ScreenRect& rect, std::size_t placedCount) const;
    bool ClearOfMarks(const Engine::ScreenRect& rect) const;
    void Place(Placed& label, std::size_t placedCount);

    const Font& font_;
    const Engine::Camera* camera_ = nullptr;
    // The camera's view as the frame began, taken once for every point the frame projects.
    std::optional<Engine::ScreenProjection> projection_;
    glm::vec2 screen_{1.0f};
    glm::vec2 areaMin_{0.0f}, areaMax_{1.0f};
    float focal_ = 1.0f;
    std::vector<Placed> labels_;
    std::vector<Engine::ScreenRect> keepOut_;
    std::vector<Engine::ScreenRect> places_;
    std::vector<const Engine::GameObject*> markObjects_;
    std::vector<const Engine::GameObject*> placeObjects_;
    std::vector<GlyphQuad> scratch_;
};

} // namespace Render
