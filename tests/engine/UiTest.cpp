/*
 * Builds small UI trees in a Runtime, feeds pointer events to it and checks layout rectangles,
 * which button hears a release, and how much of the screen the edge bands leave free. The fixture
 * supplies one canvas; tests hang elements below it and add the components they need. Clicks are
 * checked after the runtime has stepped past the pointer event, while rectangles are read straight
 * from the objects. Anchors and positions count upwards from the bottom left, but screen pixels
 * count downwards from the top left, so the expected y values are flipped.
 */
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EdgeBand.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

constexpr double kFrame = 1.0 / 60.0;

// GoogleTest builds a new fixture for each test, so the objects of one scene do not reach the next
// test. The raw canvas pointer stays usable because no test destroys the canvas.
struct Ui : ::testing::Test {
    Runtime rt; // 720 x 1280
    GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = rt.scene.CreateGameObject("canvas");
        canvas->AddComponent<Canvas>();
    }

    GameObject* Element(GameObject* parent, const char* name) {
        // The parent is given at creation, so the object joins behind the earlier siblings and is
        // drawn over them.
        GameObject* object = rt.scene.CreateGameObject(name, &parent->GetTransform());
        object->AddComponent<RectTransform>();
        return object;
    }
    // A button of 200 x 100 pixels centred on the screen.
    Button* CentreButton(GameObject* parent, int* clicks) {
        GameObject* object = Element(parent, "button");
        // With the default anchors and pivot this covers x 260 to 460 and y 590 to 690 on the 720
        // x 1280 screen.
        object->GetComponent<RectTransform>()->sizeDelta = {200, 100};
        auto* button = object->AddComponent<Button>();
        // The listener keeps the counter's address, so the caller's int has to live as long as
        // releases can reach the button.
        button->AddListener([clicks] { ++*clicks; });
        return button;
    }
    void Release(glm::vec2 at) {
        // Press and release go into separate frames, so the UI sees the pointer held before it
        // goes up. Ending with the pointer up lets the next call press again.
        Input::FeedPointerDown(at);
        rt.Step(kFrame);
        Input::FeedPointerUp(at);
        rt.Step(kFrame);
    }
};

TEST_F(Ui, RectTransformLaysOutInsideItsParentWithTopLeftScreenPixels) {
    GameObject* panel = Element(canvas, "panel");
    auto* panelRect = panel->GetComponent<RectTransform>();
    panelRect->anchorMin = {0, 0};
    panelRect->anchorMax = {1, 0.5f}; // the lower half of the screen
    // The size is added to the span of the anchors: 720 - 20 = 700 wide and 640 - 20 = 620 high.
    // The centred pivot splits the loss evenly, which puts the corner at x 10 and y 640 + 10 =
    // 650.
    panelRect->sizeDelta = {-20, -20};
    const ScreenRect lower = panelRect->GetScreenRect();
    EXPECT_FLOAT_EQ(lower.x, 10);
    EXPECT_FLOAT_EQ(lower.y, 650);
    EXPECT_FLOAT_EQ(lower.width, 700);
    EXPECT_FLOAT_EQ(lower.height, 620);

    // Anchored at the panel's top-left corner, pivot at its own top left, 50 px right and 30 px down.
    auto* label = Element(panel, "label")->GetComponent<RectTransform>();
    label->anchorMin = label->anchorMax = {0, 1};
    label->pivot = {0, 1};
    // Positive y points up here, so -30 moves the label down. From the panel's corner at (10, 650)
    // this gives x 10 + 50 = 60 and y 650 + 30 = 680.
    label->anchoredPosition = {50, -30};
    label->sizeDelta = {100, 40};
    const ScreenRect r = label->GetScreenRect();
    EXPECT_FLOAT_EQ(r.x, 60);
    EXPECT_FLOAT_EQ(r.y, 680);
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 40);

    auto* full = Element(canvas, "full")->GetComponent<RectTransform>();
    full->Stretch();
    const ScreenRect screen = full->GetScreenRect();
    EXPECT_FLOAT_EQ(screen.width, 720);
    EXPECT_FLOAT_EQ(screen.height, 1280);
}

TEST_F(Ui, ButtonHearsAReleaseInsideItsRectOnlyWhenActive) {
    int clicks = 0;
    Button* button = CentreButton(canvas, &clicks);
    Input::FeedPointerDown({360, 640});
    rt.Step(kFrame);
    EXPECT_EQ(clicks, 0); // a press is not a click
    Input::FeedPointerUp({360, 640});
    rt.Step(kFrame);
    EXPECT_EQ(clicks, 1);

    // The edges lie at x 460 and y 690, so (459, 689) still hits, while x 462 below misses.
    Release({360 + 99, 640 + 49}); // inside, near the corner
    EXPECT_EQ(clicks, 2);
    Release({360 + 102, 640}); // outside
    EXPECT_EQ(clicks, 2);

    // Three switches are tried one at a time, each turned back on before the next: the button's
    // object, the canvas above it, and interactable. The final count of 3 shows that releases made
    // while one was off are dropped, not delivered later.
    button->GetGameObject().SetActive(false);
    Release({360, 640});
    EXPECT_EQ(clicks, 2);
    button->GetGameObject().SetActive(true);
    canvas->SetActive(false);
    Release({360, 640});
    EXPECT_EQ(clicks, 2);
    canvas->SetActive(true);
    button->interactable = false;
    Release({360, 640});
    EXPECT_EQ(clicks, 2);
    button->interactable = true;
    Release({360, 640});
    EXPECT_EQ(clicks, 3);
}

TEST_F(Ui, PanelDrawnAboveAButtonBlocksItUnlessItIsNotARaycastTarget) {
    int clicks = 0;
    CentreButton(canvas, &clicks);
    GameObject* cover = Element(canvas, "cover"); // a later sibling: drawn over the button
    cover->GetComponent<RectTransform>()->Stretch();
    // An Image takes pointer hits by default, so the stretched cover swallows the release although
    // it has no listener of its own.
    auto* image = cover->AddComponent<Image>();
    Release({360, 640});
    EXPECT_EQ(clicks, 0);
    image->raycastTarget = false;
    Release({360, 640});
    EXPECT_EQ(clicks, 1);
    image->raycastTarget = true;
    // Child 0 is the button, since it was created before the cover.
    canvas->GetTransform().GetChild(0)->SetAsLastSibling(); // the button moves over the cover
    Release({360, 640});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Ui, ReleaseOnAButtonsOwnLabelGoesToTheButtonAndHigherCanvasesWin) {
    int lower = 0, upper = 0;
    Button* button = CentreButton(canvas, &lower);
    GameObject* picture = Element(&button->GetGameObject(), "picture");
    picture->GetComponent<RectTransform>()->Stretch();
    // The picture covers the whole button and is hit first, so the click has to climb from the
    // child to the button on its parent.
    picture->AddComponent<Image>();
    picture->AddComponent<Text>()->text = "PLAY";
    Release({360, 640});
    EXPECT_EQ(lower, 1);

    GameObject* overlay = rt.scene.CreateGameObject("overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = -1; // drawn below the first canvas
    // Both buttons fill the same rectangle, so sortingOrder alone decides. The first canvas keeps
    // its default order, which these checks need to lie between -1 and 1.
    CentreButton(overlay, &upper);
    Release({360, 640});
    EXPECT_EQ(lower, 2);
    overlay->GetComponent<Canvas>()->sortingOrder = 1;
    Release({360, 640});
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(upper, 1);
}

TEST_F(Ui, ListenerMayDestroyTheScreenThatHoldsTheButton) {
    int first = 0, second = 0;
    GameObject* screen = Element(canvas, "screen");
    screen->GetComponent<RectTransform>()->Stretch();
    GameObject* holder = Element(screen, "button");
    holder->GetComponent<RectTransform>()->Stretch();
    auto* button = holder->AddComponent<Button>();
    button->AddListener([&] {
        ++first;
        // Destroys an ancestor of the button while the button's listeners are still being run, so
        // the listener list has to outlast this call.
        Object::Destroy(screen);
    });
    button->AddListener([&] { ++second; }); // listeners are never removed; the rest still run
    Release({10, 10});
    // By this second release the screen is gone, which is why both counters stay at 1.
    Release({10, 10});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(rt.ui.ButtonAt({10, 10}), nullptr);
}

// A band counts while it and everything above it are on, below a canvas; a copied one counts as its
// original would, and a destroyed one no more.
TEST_F(Ui, FreeAreaLeavesOutTheBandsThatAreOnBelowACanvasOnly) {
    const glm::vec2 screen(720, 1280);
    // Hangs a band from the parent's top edge: the anchors span the full width, and the pivot at
    // the top makes the height grow downwards. A height of 100 covers y 0 to 100, so the free area
    // starts at 100.
    auto topBand = [&](GameObject* parent, float height) {
        GameObject* band = Element(parent, "band");
        auto* rect = band->GetComponent<RectTransform>();
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->sizeDelta = {0, height};
        band->AddComponent<EdgeBand>();
        return band;
    };
    GameObject* panel = Element(canvas, "panel");
    panel->GetComponent<RectTransform>()->Stretch();
    GameObject* caption = topBand(panel, 100);
    EXPECT_FLOAT_EQ(rt.ui.FreeArea(screen).y, 100);

    GameObject* taller = topBand(panel, 200);
    taller->SetActive(false);
    EXPECT_FLOAT_EQ(rt.ui.FreeArea(screen).y, 100);
    taller->SetActive(true);
    // Bands on the same edge overlap, so the deeper one counts: 200, not 100 + 200.
    EXPECT_FLOAT_EQ(rt.ui.FreeArea(screen).y, 200);
    panel->SetActive(false);
    EXPECT_FLOAT_EQ(rt.ui.FreeArea(screen).y, 0);
    panel->SetActive(true);

    GameObject* loose = rt.scene.CreateGameObject("loose");
    loose->AddComponent<RectTransform>()->Stretch();
    // There is no canvas above this band; if it counted, y would be 300.
    topBand(loose, 300);
    EXPECT_FLOAT_EQ(rt.ui.FreeArea(screen).y, 200);

    Object::Destroy(taller);
    // The area is read after a frame, so the check does not ask that a band stop counting right at
    // the Destroy call.
    rt.Step(kFrame);
    EXPECT_FLOAT_EQ(rt.ui.FreeArea(screen).y, 100);
    Object::Destroy(caption);
    rt.Step(kFrame);
    EXPECT_FLOAT_EQ(rt.ui.FreeArea(screen).y, 0);

    Scene templates(false);
    GameObject* original = templates.CreateGameObject("band");
    auto* rect = original->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {0, 150};
    original->AddComponent<EdgeBand>();
    // The top bands are gone by now, so the copy's 150 pixels at the bottom are the one loss: 1280
    // - 150 = 1130.
    rt.scene.Instantiate(*original, &panel->GetTransform());
    EXPECT_FLOAT_EQ(rt.ui.FreeArea(screen).height, 1280 - 150);
}

TEST_F(Ui, CopiedScreenKeepsItsLayoutAndLooksButNotItsListeners) {
    Scene templates(false);
    GameObject* screen = templates.CreateGameObject("screen");
    auto* rect = screen->AddComponent<RectTransform>();
    rect->anchorMin = {0.1f, 0.2f};
    rect->anchorMax = {0.9f, 0.8f};
    rect->pivot = {0, 1};
    rect->anchoredPosition = {5, -6};
    rect->sizeDelta = {7, 8};
    auto* text = screen->AddComponent<Text>();
    text->text = "LEVEL 1";
    text->alignment = TextAnchor::LowerRight;
    int clicks = 0;
    auto* button = screen->AddComponent<Button>();
    // Buttons start out interactable, as the click tests rely on, so finding false in the copy
    // shows that the value was carried over.
    button->interactable = false;
    button->AddListener([&] { ++clicks; });

    GameObject* copy = rt.scene.Instantiate(*screen, &canvas->GetTransform());
    const auto* copiedRect = copy->GetComponent<RectTransform>();
    EXPECT_EQ(copiedRect->anchorMin, glm::vec2(0.1f, 0.2f));
    EXPECT_EQ(copiedRect->anchorMax, glm::vec2(0.9f, 0.8f));
    EXPECT_EQ(copiedRect->pivot, glm::vec2(0, 1));
    EXPECT_EQ(copiedRect->anchoredPosition, glm::vec2(5, -6));
    EXPECT_EQ(copiedRect->sizeDelta, glm::vec2(7, 8));
    EXPECT_EQ(copy->GetComponent<Text>()->text, "LEVEL 1");
    EXPECT_EQ(copy->GetComponent<Text>()->alignment, TextAnchor::LowerRight);
    EXPECT_FALSE(copy->GetComponent<Button>()->interactable);
    EXPECT_EQ(copy->GetComponent<Button>()->ListenerCount(), 0u);
}

} // namespace
