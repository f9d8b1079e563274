#include "render/LabelLayout.h"
#include "render/Font.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/LabelKeepOut.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

bool Apart(const Engine::ScreenRect& a, const Engine::ScreenRect& b, float gap) {
    return a.x >= b.x + b.width + gap || b.x >= a.x + a.width + gap || a.y >= b.y + b.height + gap ||
           b.y >= a.y + a.height + gap;
}

// A portrait phone's screen seen through a camera ten units before the origin, looking at it.
class RenderLabelLayout : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font_ = Render::Font::Load(std::string(SPOTFIGHT_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf", error,
                                   Render::Font::Baking::OnDemand);
        ASSERT_NE(font_, nullptr) << error;
        runtime_.SetScreenSize(glm::ivec2(screen_));
        Engine::GameObject* eye = runtime_.scene.CreateGameObject("camera");
        eye->GetTransform().SetPosition({0, 0, -10});
        eye->GetTransform().LookAt({0, 0, 0});
        camera_ = eye->AddComponent<Engine::Camera>();
    }

    // A label rides on a figure, as hit points do: a small mesh standing at `at`, the label its child.
    void AddLabel(const glm::vec3& at, const char* text) {
        Engine::GameObject* figure = runtime_.scene.CreateGameObject("figure");
        figure->GetTransform().SetPosition(at);
        figure->GetTransform().SetLocalScale(glm::vec3(0.2f));
        figure->AddComponent<Engine::MeshRenderer>();
        Engine::GameObject* object = runtime_.scene.CreateGameObject("label");
        object->GetTransform().SetParent(&figure->GetTransform(), false);
        auto* label = object->AddComponent<Engine::Text>();
        label->text = text;
        label->fontSize = 40;
    }

    std::vector<Render::LabelLayout::Placed> Solve(const Engine::ScreenRect& area) {
        Render::LabelLayout layout(*font_);
        layout.Begin(camera_, screen_, area);
        runtime_.scene.ForEachLiveObject([&layout](Engine::GameObject& object) { layout.Collect(object); });
        return layout.Solve();
    }

    const glm::vec2 screen_{720.0f, 1280.0f};
    std::unique_ptr<Render::Font> font_;
    Engine::Runtime runtime_;
    const Engine::Camera* camera_ = nullptr;
};

// Labels crowded over a marker they must keep clear of, one far above the free area and one below it.
TEST_F(RenderLabelLayout, CrowdedLabelsStayInTheFreeAreaWithinTheirSizesApartAndClearOfKeepOuts) {
    Engine::GameObject* marker = runtime_.scene.CreateGameObject("marker");
    marker->GetTransform().SetLocalScale(glm::vec3(0.4f));
    marker->AddComponent<Engine::MeshRenderer>();
    marker->AddComponent<Engine::LabelKeepOut>();
    // As many crowded labels as the places about a figure can hold clear of the marker; past that a
    // label takes the place that covers least of the others.
    const glm::vec3 places[] = {{0, 0, 0}, {0.1f, 0, 0}, {-0.1f, 0, 0}, {0, 30, 0}, {0, -30, 0}};
    for (const glm::vec3& place : places)
        AddLabel(place, "1234");

    const Engine::ScreenRect area{0, 200, 720, 880};
    const auto placed = Solve(area);
    ASSERT_EQ(placed.size(), std::size(places));

    // Well inside the box the marker covers on the screen (a cube of 0.4 ten units away: some 45 px).
    const Engine::ScreenRect markerCore{screen_.x / 2 - 15, screen_.y / 2 - 15, 30, 30};
    const float side = std::min(screen_.x, screen_.y);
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

// Two labels whose boxes would stand one pixel apart: the second is moved until the gap is kept.
TEST_F(RenderLabelLayout, LabelsAreKeptTwoPixelsApart) {
    const Engine::ScreenRect whole{0, 0, screen_.x, screen_.y};
    AddLabel({0, 0, 0}, "88");
    const Engine::ScreenRect alone = Solve(whole).at(0).rect;
    // World units a pixel at the labels' distance, measured through the camera.
    const float unitsPerPixel = 1.0f / (camera_->WorldToScreenPoint({1, 0, 0}).x - screen_.x / 2);
    AddLabel({(alone.width + 1.0f) * unitsPerPixel, 0, 0}, "88");
    const auto placed = Solve(whole);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_TRUE(Apart(placed[0].rect, placed[1].rect, 2.0f))
        << placed[0].rect.x << "+" << placed[0].rect.width << " and " << placed[1].rect.x;
}

} // namespace
