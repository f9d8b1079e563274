#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PickStage.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace Engine;

struct Picking : ::testing::Test {
    Runtime rt;

    // The box is one unit wide by default, so its near face lies 0.5 before the given centre. The
    // returned pointer is not for the caller to delete: tests end an object through
    // Object::Destroy.
    BoxCollider* Box(const glm::vec3& at, const char* name = "box") {
        GameObject* object = rt.scene.CreateGameObject(name);
        object->GetTransform().SetPosition(at);
        return object->AddComponent<BoxCollider>();
    }
    Camera* MakeCamera(const glm::vec3& at, const glm::vec3& lookAt) {
        GameObject* object = rt.scene.CreateGameObject("camera");
        object->GetTransform().SetPosition(at);
        object->GetTransform().LookAt(lookAt);
        return object->AddComponent<Camera>();
    }
};

TEST_F(Picking, MoreCollidersOnTheRayThanTheBufferHoldsFillsTheBufferInPhysicsOrder) {
    // Registered far to near: the hits come in registration order, not by distance.
    std::array<BoxCollider*, 7> boxes{};
    // Centres run z = 20, 18, ... 8, so joining order is the exact reverse of nearness.
    for (int i = 0; i < 7; ++i)
        boxes[i] = Box({0, 0, 20.0f - 2.0f * static_cast<float>(i)});
    // Five slots for seven boxes: the two that do not fit are the last to join, at z = 10 and 8,
    // although they are the nearest.
    std::array<RaycastHit, 5> hits{};
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    // Opened after the boxes exist, so their own allocations stay out of the count.
    AllocationCounter::Scope scope;
    const int count = Physics::RaycastNonAlloc(ray, hits);
    EXPECT_EQ(scope.Count(), 0u);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(hits[i].collider, boxes[i]);
        EXPECT_EQ(hits[i].transform, &boxes[i]->GetTransform());
        // The distance runs to the near face: 19.5 for the box at z = 20, down to 11.5 for the one
        // at z = 12.
        EXPECT_NEAR(hits[i].distance, 19.5f - 2.0f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(hits[i].normal.z, -1.0f, 1e-5f);
    }
    // A buffer with no room gives 0 rather than a count of what could have been hit.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, std::span<RaycastHit>()), 0);
}

TEST_F(Picking, SkippedColliders) {
    BoxCollider* ignored = Box({0, 0, 5});
    // Set after the collider has joined, so the raycast must go by the layer at the time of the
    // query.
    ignored->layer = Physics::kIgnoreRaycastLayer;
    BoxCollider* inactive = Box({0, 0, 6});
    inactive->GetGameObject().SetActive(false);
    GameObject* parent = rt.scene.CreateGameObject("off");
    BoxCollider* underInactive = Box({0, 0, 7});
    underInactive->GetTransform().SetParent(&parent->GetTransform());
    // Only the parent is switched off. The box's own flag stays on, so it has to be skipped
    // because of its place in the hierarchy.
    parent->SetActive(false);
    BoxCollider* behind = Box({0, 0, -5});
    BoxCollider* aside = Box({3, 0, 5});
    BoxCollider* containing = Box({0, 0, 0}); // the ray starts inside it
    BoxCollider* destroyed = Box({0, 0, 8});
    // No frame is stepped before the raycast, so the box must drop out at the moment of Destroy,
    // not when it is freed.
    Object::Destroy(&destroyed->GetGameObject());
    BoxCollider* hit = Box({0, 0, 9});
    (void)behind;
    (void)aside;
    (void)containing;

    std::array<RaycastHit, 8> hits{};
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    ASSERT_EQ(Physics::RaycastNonAlloc(ray, hits), 1);
    EXPECT_EQ(hits[0].collider, hit);
    // With every layer, the ignored one is hit too.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits, Physics::kInfinity, Physics::kAllLayers), 2);
    // A distance limit cuts the far one.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits, 8.0f, Physics::kAllLayers), 1);
    // Template colliders are never in the world.
    Scene templates(false);
    templates.CreateGameObject("t")->AddComponent<BoxCollider>();
    // Eight boxes were made and one destroyed. Seven means that inactive colliders still count,
    // that the destroyed one has left already and that the template box added nothing.
    EXPECT_EQ(rt.physics.ColliderCount(), 7u);
}

TEST_F(Picking, ShapesFollowTheirTransformScaleIncluded) {
    BoxCollider* box = Box({0, 0, 10});
    // Half extents become 2 by 0.5, and the turn then lays the long side along the (1, 1)
    // diagonal.
    box->GetTransform().SetLocalScale({4, 1, 1});
    box->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    GameObject* ball = rt.scene.CreateGameObject("ball");
    ball->GetTransform().SetPosition({0, 5, 0});
    ball->GetTransform().SetLocalScale({1, 3, 1});
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->center = {0, 1, 0}; // world centre (0, 8, 0) through the scale
    sphere->radius = 1.0f;      // world radius 3

    std::array<RaycastHit, 2> hits{};
    // Through the scaled, turned box off its unscaled extent: (1, 1) lies inside the long diagonal.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray{{1, 1, 0}, {0, 0, 1}}, hits), 1);
    // (1, -1) lies 1.41 from the centre straight across the long side, where the box reaches only
    // 0.5. The same distance along the diagonal is within its reach of 2, hence the hit above.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray{{1, -1, 0}, {0, 0, 1}}, hits), 0);
    // The y scale of 3 widens the sphere in x as well: 2.5 off the centre still hits although the
    // x scale is 1, and 3.5 misses.
    ASSERT_EQ(Physics::RaycastNonAlloc(Ray{{2.5f, 8, -10}, {0, 0, 1}}, hits), 1);
    EXPECT_EQ(hits[0].collider, sphere);
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray{{3.5f, 8, -10}, {0, 0, 1}}, hits), 0);
    ASSERT_EQ(Physics::RaycastNonAlloc(Ray{{0, 8, -10}, {0, 0, 1}}, hits), 1);
    // The near side of the sphere is at z = -3, 7 away from the start at z = -10.
    EXPECT_NEAR(hits[0].distance, 7.0f, 1e-4f);
    EXPECT_NEAR(hits[0].point.z, -3.0f, 1e-4f);
}

TEST_F(Picking, RayThroughAProjectedPointHitsThatObject) {
    Camera* camera = MakeCamera({0, 12, -10}, {0, 0, 0});
    ASSERT_EQ(Camera::Main(), camera);
    const glm::vec3 spots[] = {{0, 0, 0}, {4, 0, 3}, {-3, 0, 6}, {2, 0, -2}};
    std::vector<BoxCollider*> boxes;
    for (const auto& at : spots)
        boxes.push_back(Box(at));
    // Room for more than the four boxes, so the one looked for can't be crowded out by others on
    // the same ray.
    std::array<RaycastHit, 5> hits{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const glm::vec3 screen = camera->WorldToScreenPoint(spots[i]);
        // A positive z means the point lies in front of the camera.
        EXPECT_GT(screen.z, 0.0f);
        EXPECT_GE(screen.x, 0.0f);
        EXPECT_LE(screen.x, 720.0f);
        const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
        const int count = Physics::RaycastNonAlloc(ray, hits);
        bool found = false;
        for (int k = 0; k < count; ++k)
            found = found || hits[k].collider == boxes[i];
        EXPECT_TRUE(found) << "spot " << i;
        // And the projection matrix agrees with the screen point.
        const glm::vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * glm::vec4(spots[i], 1.0f);
        // Dividing by w gives -1 to 1 on each axis. For x, 0 becomes 360, the middle of a 720 wide
        // screen; y is flipped, so 1 becomes 0 at the top and -1 becomes 1280.
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 360.0f, screen.x, 1e-2f);
        EXPECT_NEAR((1.0f - clip.y / clip.w) * 640.0f, screen.y, 1e-2f);
    }
    // The screen centre looks straight along the camera's forward axis.
    const Ray centre = camera->ScreenPointToRay({360, 640});
    EXPECT_NEAR(glm::dot(centre.direction, camera->GetTransform().Forward()), 1.0f, 1e-5f);
    // Top of the screen is up: a point above the target projects higher (smaller y).
    EXPECT_LT(camera->WorldToScreenPoint({0, 1, 0}).y, camera->WorldToScreenPoint({0, 0, 0}).y);
    // This camera faces +Z, so -X has to land further left; a mirrored picture would fail here.
    EXPECT_LT(camera->WorldToScreenPoint({-1, 0, 0}).x, camera->WorldToScreenPoint({0, 0, 0}).x);
}

TEST_F(Picking, MainCameraIsTheFirstLiveActiveMainOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 1});
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::Main(), first);
    first->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    // Active again before isMain is cleared, so the flag alone is what passes it over.
    first->GetGameObject().SetActive(true);
    first->isMain = false;
    EXPECT_EQ(Camera::Main(), second);
    Object::Destroy(&second->GetGameObject());
    // The first camera is still alive and active but not main, and the second is gone without a
    // frame having passed, so neither qualifies.
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace

namespace {

// The broad phase answers as a test of every collider would: after colliders join, leave, move
// (by their own transform or a parent's) or change shape, a grid of rays gets the hits a brute-force
// pass over the colliders in joining order gives.
TEST_F(Picking, BroadPhaseAgreesWithTestingEveryColliderAsTheBoardChanges) {
    std::vector<Collider*> colliders;
    GameObject* board = rt.scene.CreateGameObject("board");
    for (int i = 0; i < 300; ++i) {
        GameObject* object = rt.scene.CreateGameObject("spot");
        object->GetTransform().SetParent(&board->GetTransform(), false);
        object->GetTransform().SetLocalPosition({static_cast<float>(i % 20) * 1.5f, static_cast<float>(i % 3),
                                                 static_cast<float>(i / 20) * 1.5f});
        if (i % 4 == 0)
            colliders.push_back(object->AddComponent<SphereCollider>());
        else
            colliders.push_back(object->AddComponent<BoxCollider>());
    }
    auto bruteForce = [&](const Ray& ray, std::vector<Collider*>& out) {
        out.clear();
        for (Collider* collider : colliders)
            if (collider != nullptr && collider->GetGameObject().ActiveInHierarchy() &&
                collider->Intersect(ray, Physics::kInfinity) && out.size() < 5)
                out.push_back(collider);
    };
    auto agree = [&](const char* stage) {
        std::array<RaycastHit, 5> hits{};
        std::vector<Collider*> expected;
        for (int x = -2; x < 34; x += 3)
            for (int z = -2; z < 24; z += 3) {
                const Ray ray{{static_cast<float>(x), 10.0f, static_cast<float>(z)},
                              glm::normalize(glm::vec3(0.3f, -1.0f, 0.2f))};
                bruteForce(ray, expected);
                const int count = Physics::RaycastNonAlloc(ray, hits);
                ASSERT_EQ(static_cast<std::size_t>(count), expected.size())
                    << stage << " at " << x << "," << z;
                for (int i = 0; i < count; ++i)
                    EXPECT_EQ(hits[static_cast<std::size_t>(i)].collider,
                              expected[static_cast<std::size_t>(i)])
                        << stage;
            }
    };
    agree("built");
    for (std::size_t i = 0; i < colliders.size(); i += 7) {
        Object::Destroy(&colliders[i]->GetGameObject());
        colliders[i] = nullptr;
    }
    rt.StepFrames(1);
    agree("after leaving");
    colliders[1]->GetTransform().SetLocalPosition({12.0f, 4.0f, 9.0f});
    static_cast<BoxCollider*>(colliders[2])->size = glm::vec3(6.0f);
    colliders[2]->ShapeChanged();
    agree("after a move and a resize");
    board->GetTransform().SetPosition({-5.0f, 0.0f, 3.0f});
    agree("after the parent moved");
    for (int i = 0; i < 50; ++i)
        colliders.push_back(Box({static_cast<float>(i % 10), 1.0f, static_cast<float>(i / 10)}));
    agree("after more joined");
}

// A target that writes its name when told, and may end another target's object when it is.
struct NamedTarget final : PickTarget {
    std::string name;
    std::vector<std::string>* told = nullptr;
    GameObject* ends = nullptr;
    void OnPicked() override {
        told->push_back(name);
        Object::Destroy(ends);
        ends = nullptr;
    }
};

// Boxes stacked under a camera looking straight down, each listened on by a named target.
struct PickStageTest : Picking {
    std::vector<std::string> told;
    std::vector<NamedTarget> targets = std::vector<NamedTarget>(7);
    std::vector<BoxCollider*> boxes;

    void SetUp() override {
        GameObject* camera = rt.scene.CreateGameObject("camera");
        camera->GetTransform().SetPosition({0, 30, 0});
        camera->GetTransform().LookAt({0, 0, 0}, {0, 0, 1});
        camera->AddComponent<Camera>();
        for (std::size_t i = 0; i < targets.size(); ++i) {
            boxes.push_back(Box({0, static_cast<float>(i) * 2.0f, 0}, "stacked"));
            targets[i].name = "box" + std::to_string(i);
            targets[i].told = &told;
            rt.picking.Listen(boxes.back()->GetTransform(), targets[i]);
        }
    }
    void Release(glm::vec2 at) {
        rt.input.FeedDown(at);
        rt.input.FeedUp(at);
        rt.Step(1.0 / 60.0);
    }
};

// Only the first hits in the physics order count: the fifth box on the ray is told, the sixth is not.
TEST_F(PickStageTest, AReleaseTellsTheTargetsOfTheFirstHitsInPhysicsOrderOnce) {
    Release({360, 640});
    EXPECT_EQ(told, (std::vector<std::string>{"box0", "box1", "box2", "box3", "box4"}));
    told.clear();
    rt.Step(1.0 / 60.0);
    EXPECT_TRUE(told.empty()) << "a release is picked in its own frame only";
    rt.input.FeedDown({360, 640});
    rt.Step(1.0 / 60.0);
    EXPECT_TRUE(told.empty()) << "a press is no pick";
    Release({20, 20});
    EXPECT_TRUE(told.empty()) << "a release beside every box";
}

TEST_F(PickStageTest, ObjectsWithoutTargetsAndEndedTargetsAreNotTold) {
    rt.picking.StopListening(boxes[1]->GetTransform());
    Object::Destroy(&boxes[2]->GetGameObject());
    targets[0].ends = &boxes[3]->GetGameObject(); // told first, it ends the next one on the ray
    Release({360, 640});
    // box1 still takes a hit (it has a collider), so box4 is the fifth hit and box5 the sixth.
    EXPECT_EQ(told, (std::vector<std::string>{"box0", "box4", "box5"}));
}

TEST_F(PickStageTest, AReleaseTheUiTookIsNotPicked) {
    InputState input;
    input.FeedUp({360, 640});
    input.BeginFrame();
    input.releaseTakenByUi = true;
    rt.picking.Run(input, rt.cameras, rt.physics);
    EXPECT_TRUE(told.empty());
    input.releaseTakenByUi = false;
    rt.picking.Run(input, rt.cameras, rt.physics);
    EXPECT_EQ(told.size(), 5u);
}

} // namespace
