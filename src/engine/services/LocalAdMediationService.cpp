/*
 * Plays the part of an ad network inside the running engine: requests check the state, then queue
 * their outcome on deferred_, and the queued call updates the state and raises an event from
 * events_. Init has to come first, since loads and shows before it fail. A full-screen ad is
 * marked in showing_ at the request and in overlayOpen_ once it is drawn. Serial numbers captured
 * by queued calls let those of a hidden banner or a closed ad recognise that they are outdated.
 */
#include "engine/services/LocalAdMediationService.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EdgeBand.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>

namespace Engine {

namespace {

// The stand-in ads are laid out in points of a 360×640 screen, scaled by their canvas to the
// screen as it is now, so they follow every resize and rotation.
constexpr glm::vec2 kPointScreen{360.0f, 640.0f};

GameObject* CreateAdCanvas(std::string_view name, int sortingOrder) {
    GameObject* root = Runtime::Current().scene.CreateGameObject(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = kPointScreen;
    return root;
}

glm::vec2 BannerPoints(BannerSize size) {
    switch (size) {
    case BannerSize::Banner:
        return {320.0f, 50.0f};
    case BannerSize::Large:
        return {320.0f, 90.0f};
    case BannerSize::Rectangle:
        return {300.0f, 250.0f};
    case BannerSize::Smart:
        return {360.0f, 50.0f};
    }
    return {320.0f, 50.0f};
}

GameObject* CreateChild(GameObject& parent, std::string_view name) {
    return parent.GetScene().CreateGameObject(name, &parent.GetTransform());
}

RectTransform* AddRect(GameObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                       glm::vec2 size) {
    auto* rect = object.AddComponent<RectTransform>();
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

void AddLabel(GameObject& parent, std::string_view text, int fontSize, glm::vec4 color) {
    GameObject* label = CreateChild(parent, "Label");
    label->AddComponent<RectTransform>()->Stretch();
    auto* component = label->AddComponent<Text>();
    component->text = std::string(text);
    component->fontSize = fontSize;
    component->color = color;
    component->alignment = TextAnchor::MiddleCenter;
}

} // namespace

// Queued calls and button listeners capture this, so the queue is emptied and the ads are
// destroyed before the members go.
LocalAdMediationService::~LocalAdMediationService() {
    deferred_.CancelAll();
    DestroyOverlay();
    DestroyBanner();
}

// Repeated calls are counted but change nothing else: the first key stays and no second rewarded
// load is queued.
void LocalAdMediationService::Init(std::string_view appKey) {
    ++calls_.init;
    if (initialized_)
        return;
    initialized_ = true;
    appKey_ = std::string(appKey);
    if (mode_ == AdMode::NoFill)
        return;
    deferred_.Post(kRewardedLoadSeconds, [this] {
        rewardedAvailable_ = true;
        events_.rewardedVideoAvailabilityChanged.Raise(true);
    });
}

// The queued call holds a reference to the event, so pass a member of events_ and not a temporary.
// A delay of 0.0 still means a later frame.
void LocalAdMediationService::Fail(const AdEvent<AdError>& event, double seconds, int code,
                                   std::string message) {
    deferred_.Post(seconds, [&event, error = AdError{code, std::move(message)}] { event.Raise(error); });
}

void LocalAdMediationService::LoadBanner(BannerSize size, BannerPosition position) {
    ++calls_.loadBanner;
    lastBannerSize_ = size;
    lastBannerPosition_ = position;
    if (!initialized_) {
        Fail(events_.bannerLoadFailed, 0.0, kNotInitialized, "The service is not initialised");
        return;
    }
    // HideBanner raises the serial, so a load still pending at that moment ends without an event:
    // it captured 0, finds 1 and returns. Two loads with no hide between them share a serial, and
    // the later one replaces the banner of the first.
    const int serial = bannerSerial_;
    if (mode_ == AdMode::NoFill) {
        deferred_.Post(kBannerLoadSeconds, [this, serial] {
            if (serial == bannerSerial_)
                events_.bannerLoadFailed.Raise(AdError{kNoFill, "No ads to show"});
        });
        return;
    }
    deferred_.Post(kBannerLoadSeconds, [this, serial, size, position] {
        if (serial != bannerSerial_)
            return;
        BuildBanner(size, position);
        events_.bannerLoaded.Raise();
    });
}

void LocalAdMediationService::HideBanner() {
    ++calls_.hideBanner;
    ++bannerSerial_;
    DestroyBanner();
}

void LocalAdMediationService::LoadInterstitial() {
    ++calls_.loadInterstitial;
    if (!initialized_) {
        Fail(events_.interstitialLoadFailed, 0.0, kNotInitialized, "The service is not initialised");
        return;
    }
    // A repeat during a load is counted but gets no event of its own; the running load answers for
    // both.
    if (interstitialLoading_)
        return;
    interstitialLoading_ = true;
    const bool fills = mode_ != AdMode::NoFill;
    deferred_.Post(kInterstitialLoadSeconds, [this, fills] {
        interstitialLoading_ = false;
        if (!fills) {
            events_.interstitialLoadFailed.Raise(AdError{kNoFill, "No ads to show"});
            return;
        }
        // Set before raising, so a handler can show the ad at once.
        interstitialReady_ = true;
        events_.interstitialReady.Raise();
    });
}

// The first failing check picks the error code. In FailShow mode the ad stays ready, so a further
// attempt fails the same way; otherwise it is used up at the request, before anything is drawn.
void LocalAdMediationService::ShowInterstitial() {
    ++calls_.showInterstitial;
    const auto& failed = events_.interstitialShowFailed;
    if (!initialized_)
        Fail(failed, 0.0, kNotInitialized, "The service is not initialised");
    else if (showing_ != FullScreen::None)
        Fail(failed, 0.0, kAlreadyShowing, "An ad is already showing");
    else if (!interstitialReady_)
        Fail(failed, 0.0, kNotReady, "No interstitial is ready to show");
    else if (mode_ == AdMode::FailShow)
        Fail(failed, 0.0, kShowFailed, "The interstitial could not be shown");
    else {
        interstitialReady_ = false;
        StartShow(FullScreen::Interstitial);
    }
}

void LocalAdMediationService::ShowRewardedVideo() {
    ++calls_.showRewardedVideo;
    const auto& failed = events_.rewardedVideoShowFailed;
    if (!initialized_)
        Fail(failed, 0.0, kNotInitialized, "The service is not initialised");
    else if (showing_ != FullScreen::None)
        Fail(failed, 0.0, kAlreadyShowing, "An ad is already showing");
    else if (!rewardedAvailable_)
        Fail(failed, 0.0, kNotReady, "No rewarded video is available");
    else if (mode_ == AdMode::FailShow)
        Fail(failed, 0.0, kShowFailed, "The rewarded video could not be shown");
    else {
        rewardedAvailable_ = false;
        StartShow(FullScreen::Rewarded);
    }
}

// showing_ is set now while the drawing waits for a later frame, so a second show in between fails
// with kAlreadyShowing.
void LocalAdMediationService::StartShow(FullScreen kind) {
    showing_ = kind;
    const int serial = ++showSerial_;
    deferred_.Post(0.0, [this, kind, serial] { Open(kind, serial); });
}

void LocalAdMediationService::Open(FullScreen kind, int serial) {
    if (serial != showSerial_)
        return;
    BuildOverlay(kind);
    overlayOpen_ = true;
    // Closing by hand raises showSerial_, so this timer cannot close a later ad: closing show 1
    // makes it 2, the next show takes 3, and the first timer compares 1 with 3.
    if (autoCloseSeconds_ > 0.0)
        deferred_.Post(autoCloseSeconds_, [this, serial] {
            if (serial == showSerial_)
                CloseFullScreenAd();
        });
    if (kind == FullScreen::Interstitial) {
        events_.interstitialOpened.Raise();
        events_.interstitialShowSucceeded.Raise();
    } else {
        events_.rewardedVideoOpened.Raise();
        events_.rewardedVideoStarted.Raise();
        events_.rewardedVideoAvailabilityChanged.Raise(false);
    }
}

// Does nothing between the request and Open, as no overlay is up yet. State is cleared before the
// closing events go out, so a handler can start the next show.
void LocalAdMediationService::CloseFullScreenAd() {
    if (!overlayOpen_)
        return;
    const FullScreen kind = showing_;
    showing_ = FullScreen::None;
    overlayOpen_ = false;
    ++showSerial_;
    DestroyOverlay();
    if (kind == FullScreen::Interstitial) {
        deferred_.Post(0.0, [this] { events_.interstitialClosed.Raise(); });
        return;
    }
    // Every close of a rewarded video counts as a completed view, and the reward is raised before
    // the closed event, so a handler of the latter comes after it.
    deferred_.Post(0.0, [this] {
        events_.rewardedVideoEnded.Raise();
        events_.rewardedVideoRewarded.Raise(RewardedPlacement());
        events_.rewardedVideoClosed.Raise();
    });
    if (mode_ == AdMode::NoFill)
        return;
    deferred_.Post(kRewardedLoadSeconds, [this] {
        // If another rewarded video is showing by now, its own close takes care of the refill, so
        // this one gives way.
        if (rewardedAvailable_ || showing_ == FullScreen::Rewarded)
            return;
        rewardedAvailable_ = true;
        events_.rewardedVideoAvailabilityChanged.Raise(true);
    });
}

void LocalAdMediationService::BuildOverlay(FullScreen kind) {
    DestroyOverlay();
    GameObject* root = CreateAdCanvas("AdOverlay", kOverlaySortingOrder);
    overlay_ = Ref<GameObject>(root);

    GameObject* panel = CreateChild(*root, "Panel");
    panel->AddComponent<RectTransform>()->Stretch();
    panel->AddComponent<Image>()->color = {0.06f, 0.06f, 0.09f, 0.97f};
    // A tap on the ad itself (anywhere but the close button) is a click on the ad.
    panel->AddComponent<Button>()->AddListener([this, kind] {
        // Posted rather than raised here, so the event comes in a later frame and not inside the
        // button's own call.
        if (kind == FullScreen::Interstitial)
            deferred_.Post(0.0, [this] { events_.interstitialClicked.Raise(); });
        else
            deferred_.Post(0.0, [this] { events_.rewardedVideoClicked.Raise(RewardedPlacement()); });
    });

    GameObject* caption = CreateChild(*panel, "Caption");
    AddRect(*caption, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 60.0f});
    auto* text = caption->AddComponent<Text>();
    text->text = "Advertisement";
    text->fontSize = 28;
    text->color = {1.0f, 1.0f, 1.0f, 1.0f};

    GameObject* close = CreateChild(*panel, "Close");
    // Held by its top right corner, 12 points in from both edges: on a 360x640 canvas it covers x
    // 258 to 348 and y 592 to 628.
    AddRect(*close, {1.0f, 1.0f}, {1.0f, 1.0f}, {-12.0f, -12.0f}, {90.0f, 36.0f});
    close->AddComponent<Image>()->color = {0.85f, 0.85f, 0.88f, 1.0f};
    close->AddComponent<Button>()->AddListener([this] { CloseFullScreenAd(); });
    AddLabel(*close, "Close", 16, {0.0f, 0.0f, 0.0f, 1.0f});
}

void LocalAdMediationService::BuildBanner(BannerSize size, BannerPosition position) {
    DestroyBanner();
    const glm::vec2 points = BannerPoints(size);
    // The same value serves as anchor and pivot, so the strip lies flush with its edge and inside
    // the screen: on a 360x640 canvas a Large banner at the top covers y 550 to 640.
    const float y = position == BannerPosition::Bottom ? 0.0f : 1.0f;

    // One below the overlay's order, so a full-screen ad covers the banner.
    GameObject* root = CreateAdCanvas("AdBanner", kOverlaySortingOrder - 1);
    banner_ = Ref<GameObject>(root);

    GameObject* strip = CreateChild(*root, "Strip");
    AddRect(*strip, {0.5f, y}, {0.5f, y}, {0.0f, 0.0f}, points);
    // The board is framed clear of the banner.
    strip->AddComponent<EdgeBand>();
    strip->AddComponent<Image>()->color = {0.96f, 0.86f, 0.25f, 1.0f};
    strip->AddComponent<Button>()->AddListener(
        [this] { deferred_.Post(0.0, [this] { events_.bannerClicked.Raise(); }); });
    AddLabel(*strip, "Ad", 20, {0.0f, 0.0f, 0.0f, 1.0f});
}

void LocalAdMediationService::DestroyOverlay() {
    Object::Destroy(overlay_.Get());
    overlay_.Reset();
}

// Also runs before each build and in the destructor, when there may be no banner to destroy.
void LocalAdMediationService::DestroyBanner() {
    Object::Destroy(banner_.Get());
    banner_.Reset();
}

} // namespace Engine
