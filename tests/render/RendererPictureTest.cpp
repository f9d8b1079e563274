// Draws the first bundled level offscreen after the start button was tapped and checks the picture
// against what the scene holds: the spots' colours where the spots project, the fighter near the spawn
// spot, the level caption's text inside its rectangle.
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"
#include "render/OffscreenGl.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "window/WindowPlay.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// Used for both the session's screen and the window, so a point projected by the camera is
// directly a pixel of the screenshot.
constexpr glm::ivec2 kSize{360, 640};

// Red sits in the highest byte and the lowest is ignored: 0xff8000ff becomes (255, 128, 0).
glm::ivec3 Rgb(std::uint32_t pixel) {
    return {static_cast<int>(pixel >> 24), static_cast<int>((pixel >> 16) & 0xff),
            static_cast<int>((pixel >> 8) & 0xff)};
}

// Maps channels from 0..1 to 0..255, so 0.2 becomes 51, and drops alpha.
glm::ivec3 Rgb(const glm::vec4& colour) {
    return glm::ivec3(glm::round(glm::vec3(colour) * 255.0f));
}

bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance) {
    const glm::ivec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

// The pixel is the colour under some amount of light (shading only darkens or slightly brightens it).
bool Shaded(glm::ivec3 pixel, glm::ivec3 colour) {
    // k is the brightness that brings the colour closest to the pixel. For colour (200, 100, 0),
    // pixel (150, 75, 0) gives 37500 / 50000 = 0.75 and matches, while grey (100, 100, 100) gives
    // 0.6 but is far from (120, 60, 0) and fails. The lower bound of 1 on the divisor avoids
    // dividing by zero for black.
    const glm::vec3 c(colour), p(pixel);
    const float k = glm::dot(p, c) / std::max(glm::dot(c, c), 1.0f);
    return k > 0.5f && k < 1.12f && Near(pixel, glm::ivec3(glm::round(c * k)), 6);
}

const Engine::GameObject* FindRoot(const Engine::Scene& scene, const std::string& name) {
    const Engine::GameObject* found = nullptr;
    scene.ForEachLiveObject([&](Engine::GameObject& o) {
        // The walk cannot be left early, so the check on found keeps the first match. Requiring no
        // parent skips parts of the same name inside other objects.
        if (!found && o.Name() == name && o.GetTransform().Parent() == nullptr)
            found = &o;
    });
    return found;
}

// Looks at direct children alone, not deeper, and returns null when none has the name.
const Engine::GameObject* ChildNamed(const Engine::GameObject& parent, const std::string& name) {
    for (const Engine::Transform* child : parent.GetTransform().Children())
        if (child->Owner().Name() == name)
            return &child->Owner();
    return nullptr;
}

// A fighter's body is a part of its model, kept in its template's table.
glm::ivec3 BodyColour(const Engine::GameObject& fighter) {
    const Engine::GameObject* model = ChildNamed(fighter, "Model");
    if (const Engine::PartTable* parts = model != nullptr ? model->Parts() : nullptr)
        for (const Engine::PartTable::Part& part : parts->Parts())
            if (part.name == "Body" && part.Look<Engine::MeshRenderer>() != nullptr)
                return Rgb(part.Look<Engine::MeshRenderer>()->color);
    // Reported without stopping, since GoogleTest's fatal assertions cannot be used in a function
    // that returns a value.
    ADD_FAILURE() << "the fighter has no body part";
    return {};
}

// The colour seen from above on a spot: its highest active flat part.
glm::vec4 SpotTopColour(const Engine::GameObject& spot) {
    float top = -1e9f;
    glm::vec4 colour(0.0f);
    for (const Engine::Transform* child : spot.GetTransform().Children()) {
        const auto* mesh = child->Owner().GetComponent<Engine::MeshRenderer>();
        if (!mesh || !child->Owner().ActiveInHierarchy())
            continue;
        // The top is the centre plus half the height: a part at 0.1 with scale 0.2 reaches 0.2.
        // This holds for meshes that extend 0.5 above their centre, under a parent that is neither
        // scaled nor tilted.
        const float height = child->Position().y + child->LocalScale().y * 0.5f;
        if (height > top) {
            top = height;
            colour = mesh->color;
        }
    }
    return colour;
}

// Brings the game to the state the pictures need: session open, start button pressed and half a
// second played, so that the level is up. Each test then opens its own window and calls Draw.
class RendererPicture : public ::testing::Test {
protected:
    void SetUp() override {
        Host::SessionOptions options;
        options.contentDir = SPOTFIGHT_CONTENT_DIR;
        options.width = kSize.x;
        options.height = kSize.y;
        options.keepLog = false;
        std::vector<std::string> errors;
        game_ = Host::GameSession::Open(options, errors);
        ASSERT_TRUE(game_) << (errors.empty() ? "" : errors.front());
        game_->Start();
        std::string error;
        ASSERT_TRUE(Host::SessionProbe(*game_).Press(Host::ScreenButton::Start, error)) << error;
        game_->Wait(0.5);
    }

    // Needs the window's GL context, so the window must be open before this is called. The picture
    // is read back directly after drawing, while the renderer still exists.
    Render::Screenshot Draw(Platform::Window& window) {
        std::string error;
        auto renderer = Render::Renderer::Create(
            std::string(SPOTFIGHT_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf", error);
        EXPECT_TRUE(renderer) << error;
        if (!renderer)
            return {};
        renderer->Draw(game_->Runtime(), window.DrawableSize());
        return Render::Screenshot::Capture(window.DrawableSize());
    }

    // The result indexes the screenshot without flipping y, so the camera's screen points and the
    // picture must share the same origin.
    glm::ivec2 Project(const glm::vec3& world) const {
        const glm::vec3 p = Engine::Camera::Main()->WorldToScreenPoint(world);
        return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }

    std::unique_ptr<Host::GameSession> game_;
};

TEST_F(RendererPicture, FirstLevelShowsTheSpotsTheFighterAndTheCaptionWhereTheSceneHasThem) {
    SPOTFIGHT_OPEN_OFFSCREEN(window, kSize);
    // A drawable of another size would shift all projected points away from their pixels.
    ASSERT_EQ(window->DrawableSize(), kSize);
    const Render::Screenshot shot = Draw(*window);
    ASSERT_EQ(shot.size, kSize);

    std::set<std::uint32_t> colours;
    // Every third pixel in both directions is enough here: 120 x 214 samples.
    for (int y = 0; y < kSize.y; y += 3)
        for (int x = 0; x < kSize.x; x += 3)
            colours.insert(shot.At(x, y));
    EXPECT_GT(colours.size(), 50u) << "the picture is nearly one colour";

    // The fighter's body colour near the spawn spot.
    const Engine::Scene& scene = game_->Runtime().scene;
    const Engine::GameObject* player = FindRoot(scene, "PlayerView");
    ASSERT_NE(player, nullptr);
    const glm::ivec3 bodyColour = BodyColour(*player);
    const glm::vec3 spawn = game_->CurrentLevel().spawnSpot.position;
    // Aims 0.7 above the spot, at the standing fighter's body instead of the ground. The search
    // covers 61 x 61 pixels around it, so the point has to project at least 30 pixels inside the
    // picture.
    const glm::ivec2 centre = Project(spawn + glm::vec3(0, 0.7f, 0));
    int bodyPixels = 0;
    for (int y = centre.y - 30; y <= centre.y + 30; ++y)
        for (int x = centre.x - 30; x <= centre.x + 30; ++x)
            bodyPixels += Shaded(Rgb(shot.At(x, y)), bodyColour) ? 1 : 0;
    EXPECT_GT(bodyPixels, 20) << "the fighter's colour is not near the spawn spot";

    // The caption's text differs from what lies behind it, inside its rectangle.
    const Engine::GameObject* caption = nullptr;
    scene.ForEachLiveObject([&](Engine::GameObject& o) {
        if (o.Name() == "LevelText" && o.ActiveInHierarchy())
            caption = &o;
    });
    ASSERT_NE(caption, nullptr);
    const Engine::ScreenRect rect = caption->GetComponent<Engine::RectTransform>()->GetScreenRect();
    const glm::ivec3 textColour = Rgb(caption->GetComponent<Engine::Text>()->color);
    // One pixel in from the corner of the rectangle, taken as the background behind the text.
    const glm::ivec3 behind = Rgb(shot.At(static_cast<int>(rect.x) + 1, static_cast<int>(rect.y) + 1));
    // If the two colours were alike, counting text pixels below would count the background as
    // well.
    ASSERT_FALSE(Near(behind, textColour, 20)) << "the caption's colour is the background's";
    int textPixels = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
            textPixels += Near(Rgb(shot.At(x, y)), textColour, 8) ? 1 : 0;
    EXPECT_GT(textPixels, 150) << "no text in the caption's rectangle";
    // The upper limit rules out a rectangle filled with the text's colour, which would pass the
    // minimum easily.
    EXPECT_LT(textPixels, static_cast<int>(rect.width * rect.height) / 2);
}

TEST_F(RendererPicture, SpotsShowTheirTopColourWhereTheyProjectAndHiddenObjectsAreNotDrawn) {
    SPOTFIGHT_OPEN_OFFSCREEN(window, kSize);
    // The fighters stand on the spots' centres: switch them off to see the spots, and check they are gone.
    Engine::Scene& scene = game_->Runtime().scene;
    // Collected first and switched off after the walk, so the scene does not change while it is
    // being iterated.
    std::vector<Engine::GameObject*> fighters;
    scene.ForEachLiveObject([&](Engine::GameObject& o) {
        if ((o.Name() == "PlayerView" || o.Name() == "EnemyView") && o.GetTransform().Parent() == nullptr)
            fighters.push_back(&o);
    });
    // The count belongs to the first bundled level: the player and its enemies. A change to that
    // level's content has to be followed here.
    ASSERT_EQ(fighters.size(), 3u);
    const Engine::GameObject* player = FindRoot(scene, "PlayerView");
    const glm::ivec3 bodyColour = BodyColour(*player);
    for (Engine::GameObject* f : fighters)
        f->SetActive(false);
    // No game step runs between switching the fighters off and drawing, so the game has no chance
    // to switch them on again.
    const Render::Screenshot shot = Draw(*window);

    std::vector<const Engine::GameObject*> spots;
    scene.ForEachLiveObject([&](Engine::GameObject& o) {
        if (o.Name() == "LocationSpotView")
            spots.push_back(&o);
    });
    // Each of the level's spots must have one view, otherwise the loop below could pass with some
    // of them missing.
    ASSERT_EQ(spots.size(), game_->CurrentLevel().locationSpots.size());
    int visited = 0;
    for (const Engine::GameObject* spot : spots) {
        const glm::vec4 top = SpotTopColour(*spot);
        const glm::ivec2 at = Project(spot->GetTransform().Position());
        // Closer than the match used for bodies: the top colour must arrive within 4 per channel,
        // with no allowance for shading.
        EXPECT_TRUE(Near(Rgb(shot.At(at.x, at.y)), Rgb(top), 4))
            << "spot at (" << at.x << ", " << at.y << ") shows " << std::hex << shot.At(at.x, at.y);
        // A spot not visited yet has not made its mark.
        const Engine::GameObject* mark = ChildNamed(*spot, "VisitedMark");
        // A spot without a mark counts as not visited, the same as one whose mark is switched off.
        visited += mark != nullptr && mark->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(visited, 1) << "the spawn spot alone is visited at the start";

    // The same area and colour test as for the visible fighter, where more than 20 pixels matched;
    // with the fighters off there must be none.
    const glm::ivec2 centre = Project(game_->CurrentLevel().spawnSpot.position + glm::vec3(0, 0.7f, 0));
    int bodyPixels = 0;
    for (int y = centre.y - 30; y <= centre.y + 30; ++y)
        for (int x = centre.x - 30; x <= centre.x + 30; ++x)
            bodyPixels += Shaded(Rgb(shot.At(x, y)), bodyColour) ? 1 : 0;
    EXPECT_EQ(bodyPixels, 0) << "an inactive fighter was drawn";
}

} // namespace
