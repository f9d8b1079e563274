#include "render/LabelLayout.h"
#include "render/Font.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/LabelKeepOut.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Apart(const Engine::ScreenRect& a, const Engine::ScreenRect& b, float gap) {
    return a.x >= b.x + b.width + gap || b.x >= a.x + a.width + gap || a.y >= b.y + b.height + gap ||
           b.y >= a.y + a.height + gap;
}

// Labels crowded over a marker they must keep clear of, one far above the free area and one below it.
TEST(RenderLabelLayout, CrowdedLabelsStayInTheFreeAreaWithinTheirSizesApartAndClearOfKeepOuts) {
    std::string error;
    const auto font = Render::Font::Load(std::string(SPOTFIGHT_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf",
                                         error, Render::Font::Baking::OnDemand);
    ASSERT_NE(font, nullptr) << error;
    Engine::Runtime runtime;
    const glm::vec2 screen(720.0f, 1280.0f);
    runtime.SetScreenSize(glm::ivec2(screen));
    Engine::GameObject* eye = runtime.scene.CreateGameObject("camera");
    eye->GetTransform().SetPosition({0, 0, -10});
    eye->GetTransform().LookAt({0, 0, 0});
    const Engine::Camera* camera = eye->AddComponent<Engine::Camera>();

    Engine::GameObject* marker = runtime.scene.CreateGameObject("marker");
    marker->GetTransform().SetLocalScale(glm::vec3(0.4f));
    marker->AddComponent<Engine::MeshRenderer>();
    marker->AddComponent<Engine::LabelKeepOut>();
    const glm::vec3 places[] = {{0, 0, 0},    {0.1f, 0, 0}, {-0.1f, 0, 0},
                                {0, 0.1f, 0}, {0, 30, 0},   {0, -30, 0}};
    for (const glm::vec3& place : places) {
        Engine::GameObject* object = runtime.scene.CreateGameObject("label");
        object->GetTransform().SetPosition(place);
        auto* text = object->AddComponent<Engine::Text>();
        text->text = "1234";
        text->fontSize = 40;
    }

    const Engine::ScreenRect area{0, 200, 720, 880};
    Render::LabelLayout layout(*font);
    layout.Begin(camera, screen, area);
    runtime.scene.ForEachLiveObject([&layout](Engine::GameObject& object) { layout.Collect(object); });
    const auto& placed = layout.Solve();
    ASSERT_EQ(placed.size(), std::size(places));

    // Well inside the box the marker covers on the screen (a cube of 0.4 ten units away: some 45 px).
    const Engine::ScreenRect markerCore{screen.x / 2 - 15, screen.y / 2 - 15, 30, 30};
    const float side = std::min(screen.x, screen.y);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Engine::ScreenRect& rect = placed[i].rect;
        EXPECT_GE(rect.x, area.x) << i;
        EXPECT_GE(rect.y, area.y) << i;
        EXPECT_LE(rect.x + rect.width, area.x + area.width) << i;
        EXPECT_LE(rect.y + rect.height, area.y + area.height) << i;
        EXPECT_GE(placed[i].pixelSize, Render::LabelLayout::kMinShare * side * 0.999f) << i;
        EXPECT_LE(placed[i].pixelSize, Render::LabelLayout::kMaxShare * side * 1.001f) << i;
        EXPECT_TRUE(Apart(rect, markerCore, 0.0f)) << i << " covers the marker";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_TRUE(Apart(rect, placed[j].rect, 2.0f)) << i << " and " << j << " are closer than 2 px";
    }
}

} // namespace

namespace {

// Two labels whose boxes would stand one pixel apart: the second is moved until the gap is kept.
TEST(RenderLabelLayout, LabelsAreKeptTwoPixelsApart) {
    std::string error;
    const auto font = Render::Font::Load(std::string(SPOTFIGHT_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf",
                                         error, Render::Font::Baking::OnDemand);
    ASSERT_NE(font, nullptr) << error;
    Engine::Runtime runtime;
    const glm::vec2 screen(720.0f, 1280.0f);
    runtime.SetScreenSize(glm::ivec2(screen));
    Engine::GameObject* eye = runtime.scene.CreateGameObject("camera");
    eye->GetTransform().SetPosition({0, 0, -10});
    eye->GetTransform().LookAt({0, 0, 0});
    const Engine::Camera* camera = eye->AddComponent<Engine::Camera>();
    const auto addLabel = [&runtime](float x) {
        Engine::GameObject* object = runtime.scene.CreateGameObject("label");
        object->GetTransform().SetPosition({x, 0, 0});
        auto* text = object->AddComponent<Engine::Text>();
        text->text = "88";
        text->fontSize = 40;
        return object;
    };
    Render::LabelLayout layout(*font);
    const auto solve = [&] {
        layout.Begin(camera, screen, {0, 0, screen.x, screen.y});
        runtime.scene.ForEachLiveObject([&layout](Engine::GameObject& object) { layout.Collect(object); });
        return layout.Solve();
    };
    addLabel(0.0f);
    const Engine::ScreenRect alone = solve().at(0).rect;
    // World units a pixel at the labels' distance, measured through the camera.
    const float unitsPerPixel = 1.0f / (camera->WorldToScreenPoint({1, 0, 0}).x - screen.x / 2);
    addLabel((alone.width + 1.0f) * unitsPerPixel);
    const auto placed = solve();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_TRUE(Apart(placed[0].rect, placed[1].rect, 2.0f))
        << placed[0].rect.x << "+" << placed[0].rect.width << " and " << placed[1].rect.x << ", "
        << placed[0].rect.y << " and " << placed[1].rect.y;
}

} // namespace
