#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/services/AdMode.h"
#include "engine/services/DeferredCalls.h"
#include "engine/services/IAdMediationService.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// An ad mediation service that runs inside the engine, for local play, headless runs and tests.
//
// With AdMode::Fill a banner loads 0.5 s after it is asked for and shows as a strip ("AdBanner") until
// hidden; an interstitial is ready 1 s after it is asked for; a rewarded video becomes available 1 s
// after initialisation and again 1 s after each one closes. A show puts a full-screen overlay
// ("AdOverlay": a panel with the text "Advertisement" and a "Close" button) over everything; it closes
// when the button is clicked, or by itself after the auto-close time when one is set (headless runs).
// With AdMode::NoFill nothing ever loads and shows fail; with AdMode::FailShow ads load but every show
// fails. A call made before Init fails too. Every outcome is an event, on the real-time clock (game
// time may be stopped), in a later frame than the call, never inside it. Hiding the banner also drops
// a banner load still under way.
class LocalAdMediationService final : public IAdMediationService {
public:
    // Error codes of the reports.
    static constexpr int kNotInitialized = 501;
    static constexpr int kNoFill = 509;
    static constexpr int kNotReady = 520;
    static constexpr int kShowFailed = 530;
    static constexpr int kAlreadyShowing = 531;

    static constexpr double kBannerLoadSeconds = 0.5;
    static constexpr double kInterstitialLoadSeconds = 1.0;
    static constexpr double kRewardedLoadSeconds = 1.0;
    static constexpr int kOverlaySortingOrder = 30000;

    // The placement every rewarded video reports.
    static AdPlacement RewardedPlacement() { return {"DefaultRewardedVideo", "Reward", 1}; }

    // What the service was asked, call by call.
    struct CallCounts {
        int init = 0;
        int validateIntegration = 0;
        int pause = 0;
        int resume = 0;
        int loadBanner = 0;
        int hideBanner = 0;
        int loadInterstitial = 0;
        int showInterstitial = 0;
        int showRewardedVideo = 0;
    };

    explicit LocalAdMediationService(AdMode mode = AdMode::Fill)
        : mode_(mode) {}
    ~LocalAdMediationService() override;
    LocalAdMediationService(const LocalAdMediationService&) = delete;
    LocalAdMediationService& operator=(const LocalAdMediationService&) = delete;

    void Init(std::string_view appKey) override;
    void ValidateIntegration() override { ++calls_.validateIntegration; }
    void OnApplicationPause(bool paused) override { ++(paused ? calls_.pause : calls_.resume); }
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
    void ShowRewardedVideo() override;
    AdMediationEvents& Events() override { return events_; }

    // The mode applies to calls made from now on.
    void SetMode(AdMode mode) { mode_ = mode; }
    AdMode Mode() const { return mode_; }
    // A full-screen ad closes by itself this many real seconds after it opened; 0 or less: never.
    void SetAutoCloseSeconds(double seconds) { autoCloseSeconds_ = seconds; }

    bool IsInitialized() const { return initialized_; }
    const std::string& AppKey() const { return appKey_; }
    const CallCounts& Calls() const { return calls_; }
    std::optional<BannerSize> LastBannerSize() const { return lastBannerSize_; }
    std::optional<BannerPosition> LastBannerPosition() const { return lastBannerPosition_; }

    // From a successful show call until the ad is closed.
    bool IsShowingFullScreenAd() const { return showing_ != FullScreen::None; }
    GameObject* Overlay() const { return overlay_.Get(); }
    GameObject* Banner() const { return banner_.Get(); }
    // What the close button does; nothing unless a full-screen ad is open.
    void CloseFullScreenAd();

private:
    enum class FullScreen { None, Interstitial, Rewarded };

    void Fail(const AdEvent<AdError>& event, double seconds, int code, std::string message);
    void StartShow(FullScreen kind);
    void Open(FullScreen kind, int serial);
    void BuildOverlay(FullScreen kind);
    void BuildBanner(BannerSize size, BannerPosition position);
    void DestroyOverlay();
    void DestroyBanner();

    AdMediationEvents events_;
    AdMode mode_;
    double autoCloseSeconds_ = 0.0;
    bool initialized_ = false;
    std::string appKey_;
    CallCounts calls_;
    std::optional<BannerSize> lastBannerSize_;
    std::optional<BannerPosition> lastBannerPosition_;

    bool interstitialLoading_ = false;
    bool interstitialReady_ = false;
    bool rewardedAvailable_ = false;
    FullScreen showing_ = FullScreen::None;
    bool overlayOpen_ = false;
    // Bumped to drop what is pending for an earlier banner or full-screen ad.
    int bannerSerial_ = 0;
    int showSerial_ = 0;

    Ref<GameObject> overlay_;
    Ref<GameObject> banner_;
    // Declared last, so pending reports end before anything they use.
    DeferredCalls deferred_;
};

} // namespace Engine
