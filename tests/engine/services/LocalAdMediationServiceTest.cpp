/*
 * Drives a local ad service frame by frame and compares the events it reports, and what it puts in
 * the scene, with what was asked of it. The fixture joins a log capture, a runtime, the service
 * and a recorder subscribed to the service's events; a test makes requests, steps the runtime and
 * takes the recorded list. Taking empties the list, so a comparison covers just the events since
 * the previous take. Answers arrive in a later frame than their cause, so a test has to step
 * before it can expect one.
 */
#include "engine/services/LocalAdMediationService.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/reactive/Observable.h"
#include "engine/services/AdMediationService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Engine::AdError;
using Engine::AdMode;
using Engine::AdPlacement;
using Engine::BannerPosition;
using Engine::BannerSize;
using Engine::DisposableHandle;
using Engine::GameObject;
using Engine::LocalAdMediationService;

// Stepping by a fixed length turns delays into whole frames: half a second is 30 steps.
constexpr double kFrame = 1.0 / 60.0;
// TearDown searches the log for this text, so it has to be distinctive enough not to turn up in a
// log line by chance.
constexpr const char* kAppKey = "app-key-5ecret";

// Subscribes to every event of a service and writes down each delivery with its frame.
class EventRecorder {
public:
    // The names given here are the ones the expected lists use. An event left out would go
    // unnoticed, because the tests compare only what was recorded.
    explicit EventRecorder(Engine::AdMediationEvents& e) {
        Add(e.bannerLoaded, "bannerLoaded");
        Add(e.bannerLoadFailed, "bannerLoadFailed");
        Add(e.bannerClicked, "bannerClicked");
        Add(e.bannerScreenPresented, "bannerScreenPresented");
        Add(e.bannerScreenDismissed, "bannerScreenDismissed");
        Add(e.bannerLeftApplication, "bannerLeftApplication");
        Add(e.interstitialReady, "interstitialReady");
        Add(e.interstitialLoadFailed, "interstitialLoadFailed");
        Add(e.interstitialShowSucceeded, "interstitialShowSucceeded");
        Add(e.interstitialShowFailed, "interstitialShowFailed");
        Add(e.interstitialClicked, "interstitialClicked");
        Add(e.interstitialOpened, "interstitialOpened");
        Add(e.interstitialClosed, "interstitialClosed");
        Add(e.rewardedVideoOpened, "rewardedVideoOpened");
        Add(e.rewardedVideoClicked, "rewardedVideoClicked");
        Add(e.rewardedVideoClosed, "rewardedVideoClosed");
        Add(e.rewardedVideoAvailabilityChanged, "rewardedVideoAvailabilityChanged");
        Add(e.rewardedVideoStarted, "rewardedVideoStarted");
        Add(e.rewardedVideoEnded, "rewardedVideoEnded");
        Add(e.rewardedVideoRewarded, "rewardedVideoRewarded");
        Add(e.rewardedVideoShowFailed, "rewardedVideoShowFailed");
    }

    // Takes what was delivered since the last call.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    // Take does not empty this list, so after a Take its indexes no longer match those of the
    // events. The tests read only the last entry, the frame of the latest delivery.
    std::vector<long> frames;
    std::vector<DisposableHandle> handles;

private:
    // Add picks one of these overloads by argument type, so an event carrying a new type of
    // payload needs another one here.
    static std::string Describe(const AdError& e) { return e.ToString(); }
    static std::string Describe(const AdPlacement& p) { return p.name; }
    static std::string Describe(bool b) { return b ? "true" : "false"; }

    // Handles events with any number of arguments by adding one bracketed text for each. A changed
    // availability becomes "rewardedVideoAvailabilityChanged(true)", while an event without
    // arguments is recorded as its bare name.
    template <class... Args>
    void Add(const Engine::AdEvent<Args...>& event, std::string name) {
        // The name is captured by value because the parameter is gone by the time the event fires.
        // The callback also keeps the recorder's address, so the recorder must not be moved or
        // copied while subscribed.
        handles.push_back(event.Subscribe([this, name](const Args&... args) {
            std::string text = name;
            ((text += "(" + Describe(args) + ")"), ...);
            events.push_back(text);
            frames.push_back(Engine::Time::FrameCount());
        }));
    }
};

class LocalAdMediationServiceTest : public ::testing::Test {
protected:
    // Adds two checks to every test of this fixture. Searching backwards from position 0 can match
    // only at the start, so the first refuses lines that begin with "info:"; the second refuses
    // the app key anywhere in a line. Lines logged while the members are destroyed come too late
    // to be checked.
    void TearDown() override {
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.rfind("info:", 0), std::string::npos) << line;
            EXPECT_EQ(line.find(kAppKey), std::string::npos) << line;
        }
    }

    // Steps whole frames until `seconds` of real time have passed.
    void Run(double seconds) { runtime.StepFrames(static_cast<int>(seconds * 60.0 + 0.5), kFrame); }

    // The order of these members matters. The log capture exists before the runtime and the
    // service are built, and the recorder comes last because its initializer asks the service for
    // its events. Destruction runs the other way, so the recorder goes before the service.
    Engine::LogCapture log;
    Engine::Runtime runtime;
    LocalAdMediationService service;
    EventRecorder recorder{service.Events()};
};

TEST_F(LocalAdMediationServiceTest, FillLoadsBannerAndInterstitialAfterTheirDelays) {
    service.Init(kAppKey);
    service.ValidateIntegration();
    service.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    service.LoadInterstitial();
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(service.AppKey(), kAppKey);

    // This makes 29 steps, and the single step below is the 30th, which pins the banner's delay to
    // the frame. Run adds a half before truncating so that a product slightly under 29 does not
    // become 28.
    Run(0.5 - kFrame);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(service.Banner(), nullptr);
    Run(kFrame);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"bannerLoaded"});

    GameObject* banner = service.Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Name(), "AdBanner");
    // These are assertions that stop the test, since the lines below dereference the same lookups.
    ASSERT_NE(banner->GetComponentInChildren<Engine::Image>(), nullptr);
    ASSERT_NE(banner->GetComponentInChildren<Engine::Text>(), nullptr);
    EXPECT_EQ(banner->GetComponentInChildren<Engine::Text>()->text, "Ad");
    const auto strip = banner->GetComponentInChildren<Engine::Image>()
                           ->GetGameObject()
                           .GetComponent<Engine::RectTransform>()
                           ->GetScreenRect();
    // Screen coordinates grow downwards, so the lower edge of the strip is its y plus its height,
    // here the full screen height of 1280.
    EXPECT_FLOAT_EQ(strip.y + strip.height, 1280.0f) << "at the bottom of the screen";
    EXPECT_FLOAT_EQ(strip.width, 640.0f);

    EXPECT_FALSE(service.IsInterstitialReady());
    EXPECT_FALSE(service.IsRewardedVideoAvailable());
    Run(0.5);
    // No call here asks for a rewarded video: its availability follows from Init alone. It is
    // expected ahead of the interstitial, which was requested after Init.
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"rewardedVideoAvailabilityChanged(true)", "interstitialReady"}));
    EXPECT_TRUE(service.IsInterstitialReady());
    EXPECT_TRUE(service.IsRewardedVideoAvailable());

    service.HideBanner();
    EXPECT_EQ(service.Banner(), nullptr);
    // The service forgets the banner at once, but the scene is only checked for leftover root
    // objects after one more frame.
    runtime.Step(kFrame);
    EXPECT_EQ(runtime.scene.Roots().size(), 0u);
    EXPECT_EQ(service.Calls().validateIntegration, 1);
    EXPECT_EQ(service.LastBannerSize(), BannerSize::Banner);
}

TEST_F(LocalAdMediationServiceTest, HidingTheBannerDropsALoadUnderWay) {
    service.Init(kAppKey);
    service.LoadBanner(BannerSize::Banner, BannerPosition::Top);
    // These 15 steps are half of the banner's delay, so the load is still pending when the banner
    // is hidden. The full second afterwards goes well past the time it was due.
    Run(0.25);
    service.HideBanner();
    Run(1.0);
    EXPECT_EQ(service.Banner(), nullptr);
    // The rewarded video still becomes available during this time, so the list is not empty and
    // only the banner's event is ruled out.
    for (const auto& e : recorder.Take())
        EXPECT_NE(e, "bannerLoaded");
}

// The ads controller stops game time when a full-screen ad starts; the ad still closes after 3 s of
// real time in a headless run, and nothing arrives inside the call that caused it.
TEST_F(LocalAdMediationServiceTest, AnInterstitialShowsAnOverlayThatClosesByItselfInRealTime) {
    service.SetAutoCloseSeconds(3.0);
    service.Init(kAppKey);
    service.LoadInterstitial();
    Run(1.0);
    recorder.Take();
    auto freeze =
        service.Events().interstitialShowSucceeded.Subscribe([] { Engine::Time::SetTimeScale(0.0f); });
    auto resume = service.Events().interstitialClosed.Subscribe([] { Engine::Time::SetTimeScale(1.0f); });

    // Puts another root into the scene first; without it the check that the overlay is the last
    // root would prove nothing about drawing order.
    runtime.scene.CreateGameObject("GameScreen")->AddComponent<Engine::Canvas>();
    service.ShowInterstitial();
    EXPECT_TRUE(recorder.Take().empty());
    // The state changes inside the call although the events wait for the next frame: the ad
    // already counts as showing and the loaded interstitial is used up.
    EXPECT_TRUE(service.IsShowingFullScreenAd());
    EXPECT_FALSE(service.IsInterstitialReady());
    const long shownInFrame = Engine::Time::FrameCount();
    runtime.Step(kFrame);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"interstitialOpened", "interstitialShowSucceeded"}));
    EXPECT_EQ(recorder.frames.back(), shownInFrame + 1);

    GameObject* overlay = service.Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Name(), "AdOverlay");
    EXPECT_EQ(runtime.scene.Roots().back(), overlay) << "created last, drawn on top";
    ASSERT_NE(overlay->GetComponent<Engine::Canvas>(), nullptr);
    const auto* panel = overlay->GetComponentInChildren<Engine::Image>()
                            ->GetGameObject()
                            .GetComponent<Engine::RectTransform>();
    EXPECT_FLOAT_EQ(panel->GetScreenRect().width, 720.0f);
    EXPECT_FLOAT_EQ(panel->GetScreenRect().height, 1280.0f);
    bool sawCaption = false;
    bool sawClose = false;
    // Walks the overlay's whole tree with an explicit stack, so the caption and the button are
    // found at any depth. The object is fetched before its entry is popped, and the reference is
    // to the object and not to the stack, so pushing the children does not disturb it.
    std::vector<const Engine::Transform*> open{&overlay->GetTransform()};
    while (!open.empty()) {
        const GameObject& o = open.back()->Owner();
        open.pop_back();
        for (const auto* child : o.GetTransform().Children())
            open.push_back(child);
        if (const auto* text = o.GetComponent<Engine::Text>())
            sawCaption |= text->text == "Advertisement";
        // The name alone is not enough: the same object must also carry a Button.
        sawClose |= o.Name() == "Close" && o.GetComponent<Engine::Button>() != nullptr;
    }
    EXPECT_TRUE(sawCaption);
    EXPECT_TRUE(sawClose);

    const double gameTime = Engine::Time::GameTime();
    // Counted from the step that delivered the opening events, 179 steps leave the overlay up and
    // the 180th removes it.
    Run(3.0 - kFrame);
    EXPECT_NE(service.Overlay(), nullptr);
    Run(kFrame);
    EXPECT_EQ(service.Overlay(), nullptr);
    EXPECT_FALSE(service.IsShowingFullScreenAd());
    EXPECT_TRUE(recorder.Take().empty()) << "the closed event follows in the next frame";
    runtime.Step(kFrame);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"interstitialClosed"});
    // Game time stood still from the first reading on. The last step changes nothing either, as
    // the time scale returns to 1 only when the closed event is delivered within it.
    EXPECT_DOUBLE_EQ(Engine::Time::GameTime(), gameTime);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(LocalAdMediationServiceTest, TheCloseButtonClosesTheAdAndATapElsewhereIsAClick) {
    service.Init(kAppKey);
    service.LoadInterstitial();
    Run(1.0);
    service.ShowInterstitial();
    runtime.Step(kFrame);
    recorder.Take();
    ASSERT_NE(service.Overlay(), nullptr);

    // Press and release are fed together, ahead of the first step, which lets the interface react
    // to them. The second step is needed because the service reports an event one frame after its
    // cause.
    auto tap = [&](glm::vec2 at) {
        Engine::Input::FeedPointerDown(at);
        Engine::Input::FeedPointerUp(at);
        runtime.Step(kFrame);
        runtime.Step(kFrame);
    };
    tap({360.0f, 900.0f});
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"interstitialClicked"});
    EXPECT_NE(service.Overlay(), nullptr);

    Engine::Button* close = nullptr;
    // Looks among the children of the overlay's first child. If none matches, the pointer stays
    // null and the assertion below stops the test before it is used.
    for (const auto* child : service.Overlay()->GetTransform().Children().front()->Children())
        if (child->Owner().Name() == "Close")
            close = child->Owner().GetComponent<Engine::Button>();
    ASSERT_NE(close, nullptr);
    // The button's place is read from its own rectangle, so a changed layout does not break the
    // test. Only a closed event may follow: a tap on the button must not also count as a click on
    // the ad.
    tap(close->GetGameObject().GetComponent<Engine::RectTransform>()->GetScreenRect().Center());
    EXPECT_EQ(service.Overlay(), nullptr);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"interstitialClosed"});
    Run(10.0);
    EXPECT_TRUE(recorder.Take().empty()) << "no auto-close was set, and the ad is closed anyway";
}

TEST_F(LocalAdMediationServiceTest, ARewardedVideoRewardsOnCloseAndComesBack) {
    service.SetAutoCloseSeconds(3.0);
    service.Init(kAppKey);
    Run(1.0);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"rewardedVideoAvailabilityChanged(true)"});
    service.ShowRewardedVideo();
    // The query turns false inside the call, while the matching event comes a frame later, after
    // the opened and started ones.
    EXPECT_FALSE(service.IsRewardedVideoAvailable());
    runtime.Step(kFrame);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"rewardedVideoOpened", "rewardedVideoStarted",
                                                         "rewardedVideoAvailabilityChanged(false)"}));
    EXPECT_NE(service.Overlay(), nullptr);
    // The ad closes after 180 steps, and the extra frame delivers the events of its closing. The
    // reward comes between the end and the close and carries the placement's name.
    Run(3.0 + kFrame);
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"rewardedVideoEnded", "rewardedVideoRewarded(DefaultRewardedVideo)",
                                        "rewardedVideoClosed"}));
    // The next video becomes available a second later without anyone asking for it.
    Run(1.0);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"rewardedVideoAvailabilityChanged(true)"});
}

struct FailureCase {
    // Used as the suffix of the generated test name, so it must be unique among the cases and made
    // of letters, digits or underscores.
    const char* name;
    AdMode mode;
    bool init;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; otherwise it
// would fall back to dumping the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Deriving from the fixture also brings in its log checks, so the error paths must not log the app
// key either.
class LocalAdMediationFailures : public LocalAdMediationServiceTest,
                                 public ::testing::WithParamInterface<FailureCase> {};

// Every load and show, after the loads have had their time; no overlay ever appears.
TEST_P(LocalAdMediationFailures, ReportErrorsAndShowNothing) {
    // The mode is set before Init because Init already starts the work that makes a rewarded video
    // available.
    service.SetMode(GetParam().mode);
    if (GetParam().init)
        service.Init(kAppKey);
    service.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    service.LoadInterstitial();
    Run(1.0);
    service.ShowInterstitial();
    service.ShowRewardedVideo();
    // Checked both right after the calls and again after the step that delivers their errors, so
    // an overlay appearing at either point is caught.
    EXPECT_EQ(service.Overlay(), nullptr);
    runtime.Step(kFrame);
    EXPECT_EQ(recorder.Take(), GetParam().expected);
    EXPECT_EQ(service.Overlay(), nullptr);
    // In FailShow the loads succeed and only the full-screen shows fail, so its banner is there;
    // the other two cases never get one.
    EXPECT_EQ(service.Banner() != nullptr, GetParam().mode == AdMode::FailShow);
    EXPECT_FALSE(service.IsShowingFullScreenAd());
}

// Each list is the complete sequence, with the load results ahead of the show errors. NoFill has
// no availability event, as availability never changes from false. BeforeInit uses the Fill mode
// so that the absent Init is the only cause of its errors.
INSTANTIATE_TEST_SUITE_P(
    AdMediation, LocalAdMediationFailures,
    ::testing::Values(FailureCase{"NoFill",
                                  AdMode::NoFill,
                                  true,
                                  {"bannerLoadFailed(code 509: No ads to show)",
                                   "interstitialLoadFailed(code 509: No ads to show)",
                                   "interstitialShowFailed(code 520: No interstitial is ready to show)",
                                   "rewardedVideoShowFailed(code 520: No rewarded video is available)"}},
                      FailureCase{
                          "FailShow",
                          AdMode::FailShow,
                          true,
                          {"bannerLoaded", "rewardedVideoAvailabilityChanged(true)", "interstitialReady",
                           "interstitialShowFailed(code 530: The interstitial could not be shown)",
                           "rewardedVideoShowFailed(code 530: The rewarded video could not be shown)"}},
                      FailureCase{"BeforeInit",
                                  AdMode::Fill,
                                  false,
                                  {"bannerLoadFailed(code 501: The service is not initialised)",
                                   "interstitialLoadFailed(code 501: The service is not initialised)",
                                   "interstitialShowFailed(code 501: The service is not initialised)",
                                   "rewardedVideoShowFailed(code 501: The service is not initialised)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalAdMediationServiceTest, CallsFromInsideAFramesTimersAnswerInTheNextFrame) {
    service.Init(kAppKey);
    service.LoadInterstitial();
    Run(1.0);
    recorder.Take();
    // If the timer never ran, the check on the frame below would look for frame 0 instead of
    // passing by accident.
    long askedInFrame = -1;
    auto timer = Engine::Observable::Timer(
        0.0,
        [&] {
            askedInFrame = Engine::Time::FrameCount();
            service.ShowInterstitial();
            // The first call already marks an ad as showing, so this one is refused, and its error
            // must arrive in order behind the first call's events.
            service.ShowInterstitial();
        },
        Engine::Clock::Real);
    runtime.Step(kFrame);
    EXPECT_TRUE(recorder.Take().empty());
    runtime.Step(kFrame);
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"interstitialOpened", "interstitialShowSucceeded",
                                        "interstitialShowFailed(code 531: An ad is already showing)"}));
    EXPECT_EQ(recorder.frames.back(), askedInFrame + 1);

    // A handler that asks for the next ad hears of it later, not inside its own delivery.
    auto reload = service.Events().interstitialClosed.Subscribe([&] { service.LoadInterstitial(); });
    service.CloseFullScreenAd();
    runtime.Step(kFrame);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"interstitialClosed"});
    Run(1.0);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"interstitialReady"});
}

TEST_F(LocalAdMediationServiceTest, WithdrawnHandlersAndADestroyedServiceHearNothing) {
    for (auto& handle : recorder.handles)
        handle->Dispose();
    service.Init(kAppKey);
    service.LoadInterstitial();
    Run(1.0);
    EXPECT_TRUE(recorder.Take().empty());

    bool heard = false;
    {
        // This service is destroyed while the success event of its show is still waiting for the
        // next frame. The flag lives outside the block, so a delivery that outlived the service
        // would be seen in the steps that follow.
        LocalAdMediationService local;
        auto handle = local.Events().interstitialShowSucceeded.Subscribe([&] { heard = true; });
        local.Init(kAppKey);
        local.LoadInterstitial();
        Run(1.0);
        local.ShowInterstitial();
    }
    Run(1.0);
    EXPECT_FALSE(heard);
}

TEST(AdMediationServiceAccessor, ReachesTheServiceInstalledInTheRuntime) {
    Engine::Runtime runtime;
    // The runtime is given only this local's address. It is declared after the runtime and so
    // destroyed first, which is why it has to be taken out again before the test ends.
    LocalAdMediationService installed(AdMode::NoFill);
    runtime.services.SetAds(&installed);
    EXPECT_EQ(&Engine::AdMediationService::Current(), &installed);
    runtime.services.SetAds(nullptr);
    // With nothing installed the accessor still returns a reference, and it must be to some other
    // object.
    EXPECT_NE(&Engine::AdMediationService::Current(), &installed);
}

} // namespace
