/*
 * Keeps one reward callback from the request until an ad notice settles it. The stored callback
 * doubles as the waiting flag, so clearing it is what frees the gate.
 */
#include "game/aids/RewardGatePM.h"

namespace Game {

RewardGatePM::RewardGatePM(const Ctx& ctx)
    : _ctx(ctx) {
    AddUnsafe(_ctx.onAdAvailableCheck.SubscribeWithSkip(
        [this](const Notice& notice) { OnNotice(notice, true, false); }));
    AddUnsafe(_ctx.onAdStartAttempt.SubscribeWithSkip(
        [this](const Notice& notice) { OnNotice(notice, true, false); }));
    AddUnsafe(
        _ctx.onAdWatch.SubscribeWithSkip([this](const Notice& notice) { OnNotice(notice, false, true); }));
}

bool RewardGatePM::Request(const std::string& placement, std::function<void(Grant)> reward) {
    if (Waiting())
        return false;
    _placement = placement;
    _reward = std::move(reward);
    // The placement and callback are stored first, so a notice that comes back during this call
    // already finds them.
    _ctx.onRewardedAdRequest.Notify(placement);
    return true;
}

void RewardGatePM::OnNotice(const Notice& notice, bool grantsOnFailure, bool grantsOnSuccess) {
    if (!Waiting() || notice.adType != Notice::AdType::REWARDED || notice.placement != _placement)
        return;
    if (!notice.result && grantsOnFailure)
        GrantNow(Grant::NoVideo);
    else if (notice.result && grantsOnSuccess)
        GrantNow(Grant::Watched);
}

void RewardGatePM::GrantNow(Grant how) {
    // The callback is moved out and the member cleared before the call, so the reward may itself
    // make a new request.
    auto reward = std::move(_reward);
    _reward = nullptr;
    reward(how);
}

} // namespace Game
