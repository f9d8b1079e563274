/*
 * Turns each fight start into two timers, one that copies the effect template and one that
 * destroys that copy. Both hold the same reference, made anew per call, so overlapping fights keep
 * their copies apart.
 */
#include "game/fx/FightFxEntityBase.h"

#include "engine/reactive/Observable.h"
#include "engine/scene/Object.h"
#include "game/ViewFactory.h"

#include <algorithm>
#include <memory>

namespace Game {

namespace {
constexpr glm::vec3 WorldUp{0.0f, 1.0f, 0.0f};
}

FightFxEntityBase::FightFxEntityBase(const Ctx& ctx, GameData::ContentProvider::Template fxTemplate,
                                     const char* templateName)
    : _ctx(ctx)
    , _template(fxTemplate)
    , _templateName(templateName) {
    AddUnsafe(_ctx.onFightStart.SubscribeWithSkip(
        [this](bool value, const GameData::LocationSpotInfo* spot) { ShowFightFx(value, spot); }));
}

void FightFxEntityBase::ShowFightFx(bool value, const GameData::LocationSpotInfo* locationSpot) {
    // The place is fixed at the fight's start, not when the effect appears: a spot at (3, 0, 5)
    // gives (3, 2, 5), and a null spot (0, 2, 0).
    glm::vec3 position =
        (locationSpot != nullptr ? locationSpot->position : glm::vec3(0.0f)) + 2.0f * WorldUp;
    if (!value)
        position = _ctx.playerPosition.Value() + 2.0f * WorldUp;

    // The copy made by this call's first timer, for its second timer to remove.
    auto shown = std::make_shared<Engine::Ref<Engine::GameObject>>();
    AddUnsafe(Engine::Observable::Timer(ShowDelay, [this, position, shown] {
        Engine::GameObject* copy =
            ViewFactory::Copy(_template, ViewPlacement::At(position),
                              "Fight effect: the content provider has no {0} template", _templateName);
        // Without a copy the shared reference stays empty, and the removal timer finds nothing to
        // destroy.
        if (copy == nullptr)
            return;
        *shown = copy;
        fxView = copy;
        _shownFx.push_back(*shown);
    }));
    AddUnsafe(Engine::Observable::Timer(RemoveDelay, [this, shown] {
        if (Engine::Object::Exists(shown->Get()))
            Engine::Object::Destroy(shown->Get());
        PruneRemoved();
    }));
}

void FightFxEntityBase::PruneRemoved() {
    std::erase_if(_shownFx, [](const Engine::Ref<Engine::GameObject>& fx) { return !fx.IsAlive(); });
}

void FightFxEntityBase::OnDispose() {
    // The base goes first, so that no pending timer can add a copy after the list is cleared.
    BaseDisposable::OnDispose();
    for (const auto& fx : _shownFx)
        if (Engine::Object::Exists(fx.Get()))
            Engine::Object::Destroy(fx.Get());
    _shownFx.clear();
}

} // namespace Game
