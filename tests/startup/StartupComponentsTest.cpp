/*
 * Runs two startup components in a Runtime against local services that count the calls they
 * receive. Each fixture registers its service in SetUp, before Place creates the component, and
 * the tests then step frames or pause the application and compare the counts. The social component
 * acts while it is being created, so its service must be prepared before Place; the attribution
 * component waits for its first step, which leaves time to set its key. The captured log shows
 * what the components report, and that the key stays out of it.
 */
#include "startup/AttributionInitializer.h"
#include "startup/SocialSdkInitializer.h"

#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/services/AttributionService.h"
#include "engine/services/LocalAttributionService.h"
#include "engine/services/LocalSocialService.h"
#include "engine/services/SocialService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SocialSdkInitializerTest : public ::testing::Test {
protected:
    void SetUp() override { runtime.services.SetSocial(&service); }

    Game::SocialSdkInitializer* Place() {
        return runtime.scene.CreateGameObject("Social")->AddComponent<Game::SocialSdkInitializer>();
    }

    Engine::Runtime runtime;
    Engine::LocalSocialService service;
    Engine::LogCapture log;
};

TEST_F(SocialSdkInitializerTest, AlreadyInitialisedServiceGetsOneActivationAndNoSecondInit) {
    // Set before Place, since the component looks at the service as it is created.
    service.SetInitialized(true);
    Place();
    EXPECT_EQ(service.ActivationCount(), 1) << "reported as the component is created";
    // Frames in which a wrongly requested initialisation would have time to show up in the counts.
    runtime.StepFrames(5);
    EXPECT_EQ(service.InitCount(), 0);
    EXPECT_EQ(service.ActivationCount(), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SocialSdkInitializerTest, SuccessfulInitIsFollowedByOneActivation) {
    Place();
    EXPECT_EQ(service.InitCount(), 1) << "asked as the component is created";
    EXPECT_EQ(service.ActivationCount(), 0) << "initialisation completes in a later frame";
    // Completion arrives during these frames, and the activation follows from it: the count goes
    // from 0 to 1 and stays there.
    runtime.StepFrames(5);
    EXPECT_EQ(service.CompletedInitCount(), 1);
    EXPECT_EQ(service.ActivationCount(), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SocialSdkInitializerTest, FailedInitIsLoggedOnceAndNotRetried) {
    service.SetInitSucceeds(false);
    Place();
    // More frames than a successful initialisation is given above, so a retry would show as a
    // second init or a second log line.
    runtime.StepFrames(10);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"info: Failed to Initialize the Social SDK"}));
    EXPECT_EQ(service.InitCount(), 1);
    EXPECT_EQ(service.ActivationCount(), 0);
}

// The service may complete after the component is gone; the completion handler holds nothing of it.
TEST_F(SocialSdkInitializerTest, CompletionAfterTheComponentIsDestroyedIsSafe) {
    auto* initializer = Place();
    // No frame has been stepped yet, so the initialisation requested in Place is still pending
    // when its component goes.
    Engine::Object::Destroy(&initializer->GetGameObject());
    runtime.StepFrames(5);
    EXPECT_EQ(service.CompletedInitCount(), 1);
    // The activation is still reported, so the completion handler runs in full without the
    // component.
    EXPECT_EQ(service.ActivationCount(), 1);
}

class AttributionInitializerTest : public ::testing::Test {
protected:
    void SetUp() override { runtime.services.SetAttribution(&service); }

    Game::AttributionInitializer* Place(const std::string& key) {
        auto* component =
            runtime.scene.CreateGameObject("Attribution")->AddComponent<Game::AttributionInitializer>();
        // The key is set after AddComponent has returned, which is early enough because connecting
        // waits for the first step.
        component->ApiKey = key;
        return component;
    }

    Engine::Runtime runtime;
    Engine::LocalAttributionService service;
    Engine::LogCapture log;
};

TEST_F(AttributionInitializerTest, ConnectsAtStartAndOncePerResumeButNotOnPause) {
    Place("app-key-123");
    EXPECT_EQ(service.TotalConnectCount(), 0) << "nothing before the component starts";
    runtime.Step(1.0 / 60.0);
    EXPECT_EQ(service.ConnectCount("app-key-123"), 1);

    runtime.SetApplicationPaused(true);
    runtime.StepFrames(3);
    EXPECT_EQ(service.ConnectCount("app-key-123"), 1) << "a pause connects nothing";
    runtime.SetApplicationPaused(false);
    // No frame is stepped after the resume: the connection is made within the call itself.
    EXPECT_EQ(service.ConnectCount("app-key-123"), 2);
    runtime.SetApplicationPaused(true);
    runtime.SetApplicationPaused(false);
    EXPECT_EQ(service.ConnectCount("app-key-123"), 3);
    // One at the start and one for each of two resumes make 3. The total equals the count for this
    // key, so no connection used another.
    EXPECT_EQ(service.TotalConnectCount(), 3);

    for (const auto& line : log.Lines())
        EXPECT_EQ(line.find("app-key-123"), std::string::npos) << "the key reached the log: " << line;
}

TEST_F(AttributionInitializerTest, DeclaresTheAuthoredKeyField) {
    // Records the name of a field whatever its type, so an extra field of another type would also
    // break the comparison below.
    struct Names final : Engine::FieldVisitor {
        void Field(std::string_view name, float&) override { names.emplace_back(name); }
        void Field(std::string_view name, int&) override { names.emplace_back(name); }
        void Field(std::string_view name, bool&) override { names.emplace_back(name); }
        void Field(std::string_view name, std::string& value) override {
            names.emplace_back(name);
            // Writes through the reference, so the component's own field changes, as the
            // connection under this key shows at the end.
            value = "authored";
        }
        void Field(std::string_view name, glm::vec3&) override { names.emplace_back(name); }
        void Field(std::string_view name, glm::vec4&) override { names.emplace_back(name); }
        void Field(std::string_view name, Engine::Ref<Engine::GameObject>&) override {
            names.emplace_back(name);
        }
        void ComponentField(std::string_view name, Engine::ComponentRefSlot&) override {
            names.emplace_back(name);
        }
        std::vector<std::string> names;
    } visitor;
    auto* component = Place("");
    component->VisitFields(visitor);
    EXPECT_EQ(visitor.names, (std::vector<std::string>{"ApiKey"}));
    // The first step starts the component, which must by then hold the key the visitor wrote.
    runtime.Step(1.0 / 60.0);
    EXPECT_EQ(service.ConnectCount("authored"), 1);
}

} // namespace
