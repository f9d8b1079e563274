/*
 * Checks that LocalSocialService finishes Init in a later frame, reports the configured outcome,
 * and forgets a pending completion when it is destroyed. Frames advance when a test steps the
 * Runtime, so the timing is checked without real waiting. The last two tests cover the service
 * reached through SocialService::Current and the per-key connect counters of
 * LocalAttributionService.
 */
#include "engine/services/LocalSocialService.h"
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/reactive/Observable.h"
#include "engine/services/LocalAttributionService.h"
#include "engine/services/SocialService.h"

#include <gtest/gtest.h>

namespace {

using Engine::LocalSocialService;

TEST(LocalSocialService, InitCompletesInALaterFrameAsConfigured) {
    for (bool succeeds : {true, false}) {
        Engine::Runtime runtime;
        Engine::LogCapture log;
        LocalSocialService service(succeeds);
        int completions = 0;
        bool initializedSeen = false;
        service.Init([&] {
            ++completions;
            // Reading the flag inside the callback checks that the outcome is settled before the
            // completion runs. A failed Init still completes; the caller learns of the failure
            // from the flag.
            initializedSeen = service.IsInitialized();
        });
        EXPECT_EQ(completions, 0) << "never inside the call";
        EXPECT_EQ(service.InitCount(), 1);
        runtime.Step(1.0 / 60.0);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(initializedSeen, succeeds);
        // Further frames must not deliver the completion a second time.
        runtime.StepFrames(3);
        EXPECT_EQ(completions, 1);
        service.ActivateApp();
        EXPECT_EQ(service.ActivationCount(), 1);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(LocalSocialService, InitAskedForFromATimerStillWaitsForTheNextFrame) {
    Engine::Runtime runtime;
    LocalSocialService service;
    long completedInFrame = -1;
    long askedInFrame = -1;
    auto timer = Engine::Observable::Timer(0.0, [&] {
        askedInFrame = Engine::Time::FrameCount();
        service.Init([&] { completedInFrame = Engine::Time::FrameCount(); });
    });
    // The zero-delay timer fires during this step and calls Init from inside it. The completion
    // must not slip into the frame that is still running.
    runtime.StepFrames(1);
    EXPECT_EQ(completedInFrame, -1);
    runtime.StepFrames(1);
    // Had neither callback run, this would compare -1 with 0 and fail, so the starting values
    // cannot pass by accident.
    EXPECT_EQ(completedInFrame, askedInFrame + 1);
}

TEST(LocalSocialService, PendingCompletionIsDroppedWithTheService) {
    Engine::Runtime runtime;
    // Declared outside the inner scope, so a late call after the service is gone could still be
    // seen here.
    bool called = false;
    {
        LocalSocialService service;
        service.Init([&] { called = true; });
    }
    runtime.StepFrames(2);
    EXPECT_FALSE(called);
}

TEST(LocalSocialServiceAccessor, ReachesTheServiceInstalledInTheRuntime) {
    Engine::Runtime runtime;
    LocalSocialService installed;
    // Sets the flag without going through Init, which is why InitCount stays 0 below.
    installed.SetInitialized(true);
    runtime.services.SetSocial(&installed);
    EXPECT_TRUE(Engine::SocialService::Current().IsInitialized());
    Engine::SocialService::Current().ActivateApp();
    EXPECT_EQ(installed.ActivationCount(), 1);
    EXPECT_EQ(installed.InitCount(), 0);
    runtime.services.SetSocial(nullptr);
    EXPECT_NE(&Engine::SocialService::Current(), &installed);
}

TEST(LocalAttributionService, CountsConnectsPerKeyAndLogsNothing) {
    Engine::LogCapture log;
    Engine::LocalAttributionService service;
    Engine::IAttributionInstance& first = service.GetInstance("key-A");
    first.Connect();
    service.GetInstance("key-A").Connect();
    service.GetInstance("key-B").Connect();
    EXPECT_EQ(&service.GetInstance("key-A"), &first);
    EXPECT_EQ(service.ConnectCount("key-A"), 2);
    EXPECT_EQ(service.ConnectCount("key-B"), 1);
    EXPECT_EQ(service.ConnectCount("never"), 0);
    EXPECT_EQ(service.TotalConnectCount(), 3);
    // Three GetInstance calls were made to connect and a fourth in the address comparison above.
    // The ConnectCount queries do not add to it, not even the one for an unknown key.
    EXPECT_EQ(service.GetInstanceCount(), 4);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
