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
    // A taken tap sets the fighter off at once: the tap's sound, then the run's.
    AddUnsafe(_ctx.onTapAnswered.SubscribeWithSkip([this](TapAnswer answer, Spot) {
        Raise(answer == TapAnswer::Taken     ? SoundEvent::TapTaken
              : answer == TapAnswer::Refused ? SoundEvent::TapRefused
                                             : SoundEvent::TapBusy);
        if (answer == TapAnswer::Taken && _ctx.playerState.Value() == PlayerState::TRANSITION)
            Raise(SoundEvent::Run);
    }));
    AddUnsafe(_ctx.onFightStart.SubscribeWithSkip([this](bool, Spot) { OnFightStart(); }));
    // A won fight that leaves no road on ends the level at once: only the loss is heard.
    AddUnsafe(_ctx.onFightEnd.SubscribeWithSkip([this](bool playerWins, Spot) {
        if (!playerWins)
            Raise(SoundEvent::FightLost);
        else if (_ctx.lostAtDeadEnd == nullptr || !_ctx.lostAtDeadEnd->Value())
            Raise(SoundEvent::FightWon);
    }));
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
