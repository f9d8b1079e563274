#pragma once

#include "framework/BaseDisposable.h"
#include "framework/ads/AdCallbackInfo.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/ReactiveEvent.h"

#include <functional>
#include <string>

namespace Game {

// Grants a reward after a rewarded video: asks the ads controller for one under a placement and
// grants when the video is watched. With no video to show (none available, or it failed to start)
// the reward is granted at once: a player is never left without it because an ad did not come.
// A video closed before its reward grants nothing. One request at a time.
class RewardGatePM final : public Vessik::Framework::BaseDisposable {
public:
    using Notice = Vessik::Ads::AdCallbackInfo;

    struct Ctx {
        Vessik::Reactive::ReactiveEvent<std::string>& onRewardedAdRequest;
        const Vessik::Reactive::IReadOnlyReactiveEvent<Notice>& onAdAvailableCheck;
        const Vessik::Reactive::IReadOnlyReactiveEvent<Notice>& onAdStartAttempt;
        const Vessik::Reactive::IReadOnlyReactiveEvent<Notice>& onAdWatch;
    };

    // How a reward came: a watched video, or no video to show.
    enum class Grant { Watched, NoVideo };

    explicit RewardGatePM(const Ctx& ctx);

    // False when a request is already waiting for its video.
    bool Request(const std::string& placement, std::function<void(Grant)> reward);
    bool Waiting() const { return static_cast<bool>(_reward); }
    // Drops a waiting request (the level it was for is gone).
    void Cancel() { _reward = nullptr; }

private:
    void OnNotice(const Notice& notice, bool grantsOnFailure, bool grantsOnSuccess);
    void GrantNow(Grant how);

    const Ctx _ctx;
    std::string _placement;
    std::function<void(Grant)> _reward;
};

} // namespace Game
