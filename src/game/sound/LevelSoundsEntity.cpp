/*
 * Translates level events into sound-service events. The only state kept between events is a flag
 * that a new non-null target sets and the next click reads and clears, so the target has to change
 * before the click reaches this listener.
 */
#include "game/sound/LevelSoundsEntity.h"

#include "engine/reactive/Observable.h"
#include "engine/services/SoundService.h"

namespace Game {

namespace {
void Raise(Engine::SoundEvent event) {
    Engine::SoundService::Current().Raise(event);
}
} // namespace

LevelSoundsEntity::LevelSoundsEntity(const Ctx& ctx)
    : _ctx(ctx) {
    using Engine::SoundEvent;
    // A target already set when this entity is built does not count as a change.
    AddUnsafe(_ctx.targetLocationSpot.SubscribeSkipCurrent(
        [this](Spot spot) { _targetChanged = spot != nullptr; }));
    // A taken tap sets the fighter off at once: the tap's sound, then the run's.
    AddUnsafe(_ctx.onLocationSpotClick.SubscribeWithSkip([this](Spot) {
        Raise(_targetChanged ? SoundEvent::TapTaken : SoundEvent::TapRefused);
        if (_targetChanged && _ctx.playerState.Value() == PlayerState::TRANSITION)
            Raise(SoundEvent::Run);
        // Left set, the flag would make a later tap that changes no target sound as taken.
        _targetChanged = false;
    }));
    AddUnsafe(_ctx.onFightStart.SubscribeWithSkip([this](bool, Spot) { OnFightStart(); }));
    AddUnsafe(_ctx.onFightEnd.SubscribeWithSkip(
        [](bool playerWins, Spot) { Raise(playerWins ? SoundEvent::FightWon : SoundEvent::FightLost); }));
    AddUnsafe(_ctx.onWin.Subscribe([] { Raise(SoundEvent::LevelWon); }));
    AddUnsafe(_ctx.onLoss.Subscribe([] { Raise(SoundEvent::GameOver); }));
}

void LevelSoundsEntity::OnFightStart() {
    // With hits at 0 and 0.4 seconds, the first sounds at once and the second from a timer 0.4
    // seconds later.
    for (const float seconds : _ctx.fightHits) {
        if (seconds <= 0.0f)
            Raise(Engine::SoundEvent::Hit);
        else
            AddUnsafe(Engine::Observable::Timer(seconds, [] { Raise(Engine::SoundEvent::Hit); }));
    }
}

} // namespace Game
