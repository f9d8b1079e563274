/*
 * Finds places on the screen for the scene's text labels, looking for ones clear of marks and of
 * each other and nearest their own spot. Begin resets the lists and sets up the projection,
 * Collect notes each object and projects its text, and Solve measures the figures, sorts the
 * labels and places them one after another, each against those before it. Place tries spots round
 * the figure at shrinking sizes before it settles for less. The noted pointers are read again in
 * Solve, so the objects must live until then.
 */
#include "render/LabelLayout.h"

#include "engine/camera/Camera.h"
#include "engine/graphics/LabelKeepOut.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "render/TextLayout.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace Render {

namespace {

// Where a label may go around its figure, nearest first: the centre is the figure's top middle moved by
// `figure` halves of the figure's width and whole heights, then by `label` of the label's own width
// and height. Above the head first, then beside it, over it, beside and over the body, at its feet.
struct Spot {
    glm::vec2 figure;
    glm::vec2 label;
};
// For a figure from (100, 200) to (140, 280) and a label of 60 by 20, the top middle is (120,
// 200). The first spot centres the label at y = 200 - 0.58 * 20 = 188.4, just above the head, and
// the second at x = 120 + 20 + 0.55 * 60 = 173, just right of the body.
constexpr std::array<Spot, 17> kSpots{{{{0.0f, 0.0f}, {0.0f, -0.58f}},
                                       {{1.0f, 0.0f}, {0.55f, 0.0f}},
                                       {{-1.0f, 0.0f}, {-0.55f, 0.0f}},
                                       {{1.0f, 0.0f}, {0.55f, -0.55f}},
                                       {{-1.0f, 0.0f}, {-0.55f, -0.55f}},
                                       {{0.0f, 0.0f}, {0.0f, -1.15f}},
                                       {{0.0f, 0.0f}, {0.0f, 0.5f}},
                                       {{1.0f, 0.5f}, {0.55f, 0.0f}},
                                       {{-1.0f, 0.5f}, {-0.55f, 0.0f}},
                                       {{0.0f, 0.5f}, {0.0f, 0.0f}},
                                       {{1.0f, 1.0f}, {0.55f, -0.5f}},
                                       {{-1.0f, 1.0f}, {-0.55f, -0.5f}},
                                       {{1.0f, 0.0f}, {1.1f, -0.55f}},
                                       {{-1.0f, 0.0f}, {-1.1f, -0.55f}},
                                       {{0.0f, 0.75f}, {0.0f, 0.0f}},
                                       {{0.0f, 1.0f}, {0.0f, -0.2f}},
                                       {{0.0f, 1.0f}, {0.0f, 0.58f}}}};
// The last places tried, in label widths and heights from where the figure stands.
constexpr std::array<glm::vec2, 11> kAtTheFeet{{{0.0f, 0.0f},
                                                {0.0f, 0.6f},
                                                {0.6f, 0.0f},
                                                {-0.6f, 0.0f},
                                                {0.6f, 0.6f},
                                                {-0.6f, 0.6f},
                                                {0.0f, -0.6f},
                                                {0.0f, 1.1f},
                                                {1.0f, 0.3f},
                                                {-1.0f, 0.3f},
                                                {0.0f, -1.1f}}};
// Each step down in size, while nothing fits.
constexpr float kShrink = 0.85f;
// Pixels kept between two labels.
constexpr float kGap = 2.0f;

// Boxes of neighbouring spots may overlap on the screen, so nearness is measured to their centres.
float CentreDistance(glm::vec2 point, const Engine::ScreenRect& box) {
    return glm::distance(point, box.Center());
}

// Pixels by which a label is nearer its own spot than any other, so that it reads as that spot's.
constexpr float kNearer = 3.0f;

// The comparisons are strict, so boxes exactly `gap` apart do not overlap: with a gap of 2, one
// ending at 10 and one starting at 12 are free.
bool Overlap(const Engine::ScreenRect& a, const Engine::ScreenRect& b, float gap) {
    return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height + gap &&
           b.y < a.y + a.height + gap;
}

void GrowByPoints(const glm::mat4& world, const Engine::ScreenProjection& projection, const glm::vec3& centre,
                  const glm::vec3& size, glm::vec2& lo, glm::vec2& hi) {
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                             (corner & 4) ? 0.5f : -0.5f);
        const glm::vec3 s =
            projection.WorldToScreenPoint(glm::vec3(world * glm::vec4(centre + unit * size, 1.0f)));
        // Corners not in front of the camera are left out. If all are, lo and hi stay inverted as
        // the callers seeded them, and callers take lo above hi to mean that nothing is in view.
        if (s.z <= 0.0f)
            continue;
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
    }
}

void GrowByMeshes(const Engine::Transform& transform, const Engine::ScreenProjection& projection,
                  glm::vec2& lo, glm::vec2& hi) {
    const Engine::GameObject& object = transform.Owner();
    if (!object.IsAlive() || !object.ActiveSelf())
        return;
    // A mesh counts as the unit cube about its origin under the object's matrix, not by its own
    // vertices.
    if (object.GetComponent<Engine::MeshRenderer>() != nullptr)
        GrowByPoints(transform.LocalToWorldMatrix(), projection, glm::vec3(0.0f), glm::vec3(1.0f), lo, hi);
    if (const Engine::PartTable* parts = object.Parts())
        for (const Engine::PartTable::Part& part : parts->Parts())
            if (part.activeSelf && part.Look<Engine::MeshRenderer>() != nullptr)
                GrowByPoints(part.LocalToWorldMatrix(transform), projection, glm::vec3(0.0f), glm::vec3(1.0f),
                             lo, hi);
    for (const Engine::Transform* child : transform.Children())
        GrowByMeshes(*child, projection, lo, hi);
}

} // namespace

LabelLayout::LabelLayout(const Font& font)
    : font_(font) {
    labels_.reserve(128);
    keepOut_.reserve(64);
    places_.reserve(128);
    markObjects_.reserve(64);
    placeObjects_.reserve(128);
    scratch_.reserve(64);
}

void LabelLayout::Begin(const Engine::Camera* camera, glm::vec2 screen, const Engine::ScreenRect& area) {
    camera_ = camera;
    screen_ = glm::max(screen, glm::vec2(1.0f));
    areaMin_ = glm::clamp(area.Min(), glm::vec2(0.0f), screen_);
    // The far corner is clamped from areaMin_ on, so the area may be empty but never inverted.
    areaMax_ = glm::clamp(area.Max(), areaMin_, screen_);
    labels_.clear();
    keepOut_.clear();
    places_.clear();
    markObjects_.clear();
    placeObjects_.clear();
    projection_.reset();
    // Without a camera the projection stays unset and the lists empty, so Collect takes nothing
    // and Solve returns no labels.
    if (camera_ == nullptr)
        return;
    projection_.emplace(*camera_, camera_->ViewportSize());
    // Pixels that one world unit spans at depth 1: with a height of 1080 and a half angle of 45
    // degrees it is 540, so a unit at depth 10 covers 54.
    focal_ = screen_.y / (2.0f * std::tan(camera_->HalfFieldOfView()));
}

void LabelLayout::Collect(const Engine::GameObject& object) {
    if (camera_ == nullptr || !object.ActiveInHierarchy())
        return;
    // Marks and tappable boxes are measured when the labels are placed, not before.
    if (object.GetComponent<Engine::LabelKeepOut>() != nullptr)
        markObjects_.push_back(&object);
    if (object.GetComponent<Engine::BoxCollider>() != nullptr)
        placeObjects_.push_back(&object);
    const auto* text = object.GetComponent<Engine::Text>();
    if (text == nullptr || text->text.empty() || object.GetComponent<Engine::RectTransform>() != nullptr)
        return;
    const glm::vec3 s = projection_->WorldToScreenPoint(object.GetTransform().Position());
    if (s.z <= 0.01f)
        return;
    const float natural = static_cast<float>(text->fontSize) * kWorldUnitsPerFontSize * focal_ / s.z;
    // The last three points start at the text's own position. MeasureFigure leaves them there when
    // the text has no parent, and the spots then lie round that single point.
    labels_.push_back(
        {text, glm::vec2(s), natural, s.z, {}, glm::vec2(s), glm::vec2(s), glm::vec2(s), false});
}

void LabelLayout::MeasureFigure(Placed& label) const {
    // The text's parent is taken as the figure, so active meshes anywhere below it widen the box,
    // not just the parent's own.
    const Engine::Transform* figure = label.text->GetTransform().Parent();
    if (figure == nullptr)
        return;
    glm::vec2 lo(1e30f), hi(-1e30f);
    GrowByMeshes(*figure, *projection_, lo, hi);
    if (lo.x <= hi.x && lo.y <= hi.y) {
        label.figureLo = lo;
        label.figureHi = hi;
    }
    const glm::vec3 foot = projection_->WorldToScreenPoint(figure->Position());
    if (foot.z > 0.01f)
        label.foot = glm::vec2(foot);
}

std::optional<Engine::ScreenRect> LabelLayout::MeshesOnScreen(const Engine::GameObject& object,
                                                              const Engine::Camera& camera) {
    return MeshesOnScreen(object, Engine::ScreenProjection(camera, camera.ViewportSize()));
}

std::optional<Engine::ScreenRect> LabelLayout::MeshesOnScreen(const Engine::GameObject& object,
                                                              const Engine::ScreenProjection& projection) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    GrowByMeshes(object.GetTransform(), projection, lo, hi);
    if (lo.x > hi.x || lo.y > hi.y)
        return std::nullopt;
    return Engine::ScreenRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void LabelLayout::AddKeepOut(const Engine::GameObject& object) {
    if (const auto box = MeshesOnScreen(object, *projection_))
        keepOut_.push_back(*box);
}

void LabelLayout::AddPlace(const Engine::GameObject& object) {
    const auto& box = *object.GetComponent<Engine::BoxCollider>();
    glm::vec2 lo(1e30f), hi(-1e30f);
    GrowByPoints(object.GetTransform().LocalToWorldMatrix(), *projection_, box.center, box.size, lo, hi);
    if (lo.x <= hi.x && lo.y <= hi.y)
        places_.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

// Boxes of neighbouring spots may overlap on the screen, so nearness is measured to their centres.
bool LabelLayout::NearestOwnPlace(glm::vec2 centre, glm::vec2 foot) const {
    // The place nearest the foot is the label's own, and the label passes if its centre is nearer
    // to that one than to any other by at least kNearer pixels. At 40 from its own and 42 from
    // another it fails, since 42 is below 43. With no places at all, every position passes.
    const Engine::ScreenRect* own = nullptr;
    for (const Engine::ScreenRect& place : places_)
        if (own == nullptr || CentreDistance(foot, place) < CentreDistance(foot, *own))
            own = &place;
    if (own == nullptr)
        return true;
    const float toOwn = CentreDistance(centre, *own);
    for (const Engine::ScreenRect& place : places_)
        if (&place != own && CentreDistance(centre, place) < toOwn + kNearer)
            return false;
    return true;
}

const std::vector<LabelLayout::Placed>& LabelLayout::Solve() {
    // Boxes are appended here, so Solve may run only once per Begin: a second run would list each
    // place twice, and the twin, as near as the own place itself, would make NearestOwnPlace
    // refuse every position.
    for (const Engine::GameObject* object : markObjects_)
        AddKeepOut(*object);
    for (const Engine::GameObject* object : placeObjects_)
        AddPlace(*object);
    for (Placed& label : labels_)
        MeasureFigure(label);
    // Earlier labels get first choice and later ones have to avoid them, so higher priority comes
    // first, then the nearer to the camera.
    std::sort(labels_.begin(), labels_.end(), [](const Placed& a, const Placed& b) {
        if (a.text->priority != b.text->priority)
            return a.text->priority > b.text->priority;
        if (a.depth != b.depth)
            return a.depth < b.depth;
        // The scene's order of objects is no order to rely on: equals are placed by where they stand.
        if (a.centre.x != b.centre.x)
            return a.centre.x < b.centre.x;
        return a.centre.y < b.centre.y;
    });
    // The index doubles as the count of labels already placed, whose rects are final; those after
    // it have none yet.
    for (std::size_t i = 0; i < labels_.size(); ++i)
        Place(labels_[i], i);
    return labels_;
}

void LabelLayout::Measure(const Engine::Text& text, float size, glm::vec2& lo, glm::vec2& hi) {
    scratch_.clear();
    // The layout box is centred on the origin, which makes lo and hi offsets from the label's
    // centre. Only the extent is wanted, so the contents of scratch_ go unused.
    const glm::vec2 half(size * 4.0f, size);
    const Engine::ScreenRect box{-half.x, -half.y, 2.0f * half.x, 2.0f * half.y};
    const Engine::ScreenRect covered =
        TextLayout::Layout(font_, text.text, size, box, Engine::TextAnchor::MiddleCenter, false, scratch_);
    const float outline = size * kOutlineShare;
    lo = covered.Min() - glm::vec2(outline);
    hi = covered.Max() + glm::vec2(outline);
}

glm::vec2 LabelLayout::KeepInside(glm::vec2 centre, glm::vec2 lo, glm::vec2 hi) const {
    // The centre may go from areaMin_ - lo to areaMax_ - hi. In an area from 0 to 100, a label
    // reaching 30 each way is kept between 30 and 70. One reaching 60 would get the bounds 60 and
    // 40, so the upper is raised to 60 and the label sticks out at the far side.
    return glm::clamp(centre, areaMin_ - lo, glm::max(areaMax_ - hi, areaMin_ - lo));
}

float LabelLayout::LabelOverlap(const Engine::ScreenRect& rect, std::size_t placedCount) const {
    // Only positive areas are added, so the sum is exactly 0 when the label is free, and Place can
    // test it for equality.
    float area = 0.0f;
    for (std::size_t j = 0; j < placedCount; ++j) {
        const Engine::ScreenRect& other = labels_[j].rect;
        const glm::vec2 lo = glm::max(rect.Min(), other.Min() - glm::vec2(kGap));
        const glm::vec2 hi = glm::min(rect.Max(), other.Max() + glm::vec2(kGap));
        if (lo.x < hi.x && lo.y < hi.y)
            area += (hi.x - lo.x) * (hi.y - lo.y);
    }
    return area;
}

// Place treats marks more strictly than labels: a spot touching a mark is skipped outright, while
// one covering other labels may still become the fallback.
bool LabelLayout::ClearOfMarks(const Engine::ScreenRect& rect) const {
    for (const Engine::ScreenRect& box : keepOut_)
        if (Overlap(rect, box, kGap))
            return false;
    return true;
}

void LabelLayout::Place(Placed& label, std::size_t placedCount) {
    const float side = std::min(screen_.x, screen_.y);
    const float smallest = kMinShare * side;
    const glm::vec2 figureTop((label.figureLo.x + label.figureHi.x) * 0.5f, label.figureLo.y);
    const glm::vec2 figureScale((label.figureHi.x - label.figureLo.x) * 0.5f,
                                label.figureHi.y - label.figureLo.y);
    std::optional<glm::vec2> fallback;
    float leastOverlap = 1e30f;
    const auto place = [&label](glm::vec2 centre, float size, glm::vec2 lo, glm::vec2 hi, bool byOwnSpot) {
        label.byOwnSpot = byOwnSpot;
        label.centre = centre;
        label.pixelSize = size;
        label.rect = {centre.x + lo.x, centre.y + lo.y, hi.x - lo.x, hi.y - lo.y};
    };
    // Tries each size down to smallest and that one exactly once: from 30 with a smallest of 20
    // the sizes are 30, 25.5, 21.675 and 20.
    for (float size = std::clamp(label.pixelSize, smallest, kMaxShare * side);; size *= kShrink) {
        size = std::max(size, smallest);
        glm::vec2 lo, hi;
        Measure(*label.text, size, lo, hi);
        const glm::vec2 extent = hi - lo;
        for (const Spot& spot : kSpots) {
            const glm::vec2 wanted = figureTop + spot.figure * figureScale + spot.label * extent;
            const glm::vec2 centre = KeepInside(wanted, lo, hi);
            const Engine::ScreenRect rect{centre.x + lo.x, centre.y + lo.y, extent.x, extent.y};
            // Tested after KeepInside, as moving the label in from the edge can push it onto a
            // mark or nearer another spot.
            if (!ClearOfMarks(rect) || !NearestOwnPlace(rect.Center(), label.foot))
                continue;
            const float overlap = LabelOverlap(rect, placedCount);
            // The first free spot wins, so the order of kSpots is the order of preference, and a
            // larger size goes before an earlier spot.
            if (overlap == 0.0f) {
                place(centre, size, lo, hi, true);
                return;
            }
            // Where nothing is free, the place that covers the least of the labels placed before.
            if (size <= smallest && overlap < leastOverlap) {
                // Recorded at the smallest size only, which is the size the fallback is placed
                // with below; on equal overlap the earlier spot stays.
                leastOverlap = overlap;
                fallback = centre;
            }
        }
        if (size <= smallest)
            break;
    }
    glm::vec2 lo, hi;
    Measure(*label.text, smallest, lo, hi);
    if (fallback) {
        place(*fallback, smallest, lo, hi, true);
        return;
    }
    // With no place clear of the marks about the figure, the label goes where the figure stands, or
    // just off it, nearest its own spot.
    const glm::vec2 extent = hi - lo;
    // Overlap with other labels no longer counts here; marks and the nearness to the own spot
    // still do.
    for (const glm::vec2 offset : kAtTheFeet) {
        const glm::vec2 centre = KeepInside(label.foot + offset * extent, lo, hi);
        const Engine::ScreenRect rect{centre.x + lo.x, centre.y + lo.y, extent.x, extent.y};
        if (ClearOfMarks(rect) && NearestOwnPlace(rect.Center(), label.foot)) {
            place(centre, smallest, lo, hi, true);
            return;
        }
    }
    // Nothing passed, so the label goes to the foot untested, and byOwnSpot is false to let the
    // caller tell it from the others.
    place(KeepInside(label.foot, lo, hi), smallest, lo, hi, false);
}

} // namespace Render
