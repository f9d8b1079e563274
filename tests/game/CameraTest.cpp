/*
 * Drives a camera rig through its closing shot on a small board and measures where the rig and the
 * camera end up. The fixture records the resting positions and works out the aimed camera position
 * before any event fires; the tests then send a fight end or a win and advance the clock. The path
 * under check is an event, a short delay, then two tweens at once: the rig glides to the fight's
 * spot while the camera closes in within its parent's space.
 */
#include "game/level/CameraEntity.h"
#include "game/level/CameraView.h"
#include "game/support/BoardRig.h"
#include "game/support/ContentFixture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Game::CameraEntity;
using GameTest::BoardRig;
using GameTest::BuildContent;
using Spot = const GameData::LocationSpotInfo*;

class CameraShot : public testing::Test {
protected:
    CameraShot()
        : rig(BuildContent({{0, {{5, {0, 0, 0}, {1, 2}}, {1, {6, 0, 4}, {0}}, {1, {-3, 0, 9}, {0}}}}})) {
        entity = std::make_shared<CameraEntity>(CameraEntity::Ctx{
            .onWin = rig.onWin, .onFightEnd = onFightEnd, .contentProvider = rig.content.get()});
        // Borrowed from the entity's view, so it must not be read once the entity is disposed.
        cameraTransform = &entity->View()->GetCamera()->GetTransform();
        rigStart = RigPosition();
        cameraStart = cameraTransform->Position();
        cameraLocalStart = cameraTransform->LocalPosition();
        // A close camera closes in by at most half its distance from the rig's root.
        const float share = std::min(1.0f, Game::CameraView::AimMaxShare * glm::length(cameraLocalStart) /
                                               Game::CameraView::AimForward);
        // The share is capped at 1, so a far camera takes the full 50 forward and 4 up, while a
        // nearer one has both parts cut by the same factor. The start position and the sight line
        // are inputs, so this is worked out at rest.
        aimedLocal =
            cameraLocalStart + share * (50.0f * cameraTransform->Forward() + glm::vec3(0.0f, 4.0f, 0.0f));
    }
    ~CameraShot() override {
        // One test disposes the entity itself, so Dispose has to bear a second call.
        if (entity)
            entity->Dispose();
    }
    Spot S(int id) const { return rig.Level(0).locationSpots[static_cast<std::size_t>(id)].get(); }
    glm::vec3 RigPosition() const { return entity->View()->GetTransform().Position(); }
    bool Still() const {
        return glm::distance(RigPosition(), rigStart) < 1e-6f &&
               glm::distance(cameraTransform->LocalPosition(), cameraLocalStart) < 1e-6f;
    }

    BoardRig rig;
    Vessik::Reactive::ReactiveEvent<bool, Spot> onFightEnd;
    std::shared_ptr<CameraEntity> entity;
    Engine::Transform* cameraTransform = nullptr;
    glm::vec3 rigStart{}, cameraStart{}, cameraLocalStart{}, aimedLocal{};
};

TEST_F(CameraShot, ALostFightWaitsATenthThenClosesInOverFiveSeconds) {
    onFightEnd.Notify(false, S(1));
    rig.Step(5); // 0.083 s
    EXPECT_TRUE(Still());
    EXPECT_EQ(rig.runtime->tweens.ActiveCount(), 0u);
    rig.Step(2);
    EXPECT_EQ(rig.runtime->tweens.ActiveCount(), 2u);
    rig.Wait(5.0);
    EXPECT_EQ(rig.runtime->tweens.ActiveCount(), 0u);
    // Both moves end on their targets: the rig on the spot, the camera closed in along its sight.
    EXPECT_NEAR(glm::distance(RigPosition(), S(1)->position), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(cameraTransform->LocalPosition(), aimedLocal), 0.0f, 1e-3f);
}

TEST_F(CameraShot, TheShotEasesOutWithoutOvershoot) {
    onFightEnd.Notify(false, S(1));
    // This is 2.5 s into the five-second move: a linear move would stand at 0.5, a quadratic
    // ease-out at 1 - 0.5 * 0.5 = 0.75, inside the bounds.
    rig.Wait(0.1 + 2.5);
    const float halfway = glm::distance(RigPosition(), rigStart) / glm::distance(S(1)->position, rigStart);
    EXPECT_GT(halfway, 0.6f) << "fast at first";
    EXPECT_LT(halfway, 0.9f);
    rig.Wait(2.6);
    EXPECT_NEAR(glm::distance(RigPosition(), S(1)->position), 0.0f, 1e-3f);
}

TEST_F(CameraShot, TheWinAfterTheLastFightAimsAtThatFightsSpot) {
    onFightEnd.Notify(true, S(2));
    rig.Wait(1.0);
    EXPECT_TRUE(Still()) << "a won fight only records its spot";
    rig.onWin.Notify();
    rig.Step(5);
    EXPECT_TRUE(Still());
    rig.Wait(0.1 + 5.0);
    EXPECT_NEAR(glm::distance(RigPosition(), S(2)->position), 0.0f, 1e-3f);
}

TEST_F(CameraShot, DestroyingTheRigWithinTheDelayCancelsTheShot) {
    onFightEnd.Notify(false, S(1));
    rig.Step(3);
    entity->Dispose();
    // Past the 0.1 s delay yet far short of five seconds, so a shot started after disposal would
    // still show as active tweens.
    rig.Wait(1.0);
    EXPECT_EQ(rig.runtime->tweens.ActiveCount(), 0u);
    EXPECT_TRUE(rig.Named("CameraRig").empty());
    EXPECT_EQ(rig.runtime->scheduler.PendingCount(), 0u);
}

} // namespace
