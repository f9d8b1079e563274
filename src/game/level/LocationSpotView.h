#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/physics/PickTarget.h"
#include "engine/reactive/IDisposable.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/ShownLater.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/level/SpotEvent.h"
#include "game/level/TapAnswer.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <optional>

namespace Game {

// One spot of the board as the player sees and taps it: fires its trigger when the frame's pick stage
// finds a release on its own collider or on the hit-point label of a figure standing on it, and shows
// the visited mark. A tap on it that the fighter does not take is answered on the spot itself: a
// refused one shakes its face and flashes it red, one the busy fighter cannot heed dims it a moment.
class LocationSpotView final : public Engine::Component, public Engine::PickTarget {
    SPOTFIGHT_COMPONENT(LocationSpotView)

public:
    // How long the answer to a tap shows, in seconds, and how far a refusal shakes the face.
    static constexpr float CueSeconds = 0.35f;
    static constexpr float ShakeWidth = 0.18f;

    struct Ctx {
        Vessik::Reactive::ReactiveTrigger& onClick;
        const Engine::ReadOnlyObservableValue<bool>& isVisited;
        // The level's answers to taps, told to this view's spot; none shows no answer.
        const SpotEvent<TapAnswer>* tapAnswers = nullptr;
        const GameData::LocationSpotInfo* spot = nullptr;
    };

    // "face": the part of the spot that answers a tap (its mesh is tinted, its place shaken).
    void VisitFields(Engine::FieldVisitor& v) override {
        v.LaterField("visitedMark", _visitedMark);
        v.Field("face", _face);
    }

    void SetCtx(const Ctx& ctx);

    // The mark is made when the spot is first visited: null before.
    Engine::GameObject* VisitedMark() const { return _visitedMark.Made(GetGameObject()); }
    // The answer shown now, if any.
    std::optional<TapAnswer> ShownAnswer() const {
        return _cueLeft > 0.0f ? _cue : std::optional<TapAnswer>();
    }

    void OnPicked() override;
    void OnDestroyed() override;

private:
    void SetVisited(bool isVisited);
    void ShowAnswer(TapAnswer answer);
    void PlayCue();

    Engine::ShownLater _visitedMark;
    Engine::Ref<Engine::GameObject> _face;
    std::optional<TapAnswer> _cue;
    float _cueLeft = 0.0f;
    Engine::DisposableHandle _cueFrames;
    glm::vec3 _faceRest{0.0f};
    glm::vec4 _faceColor{1.0f};
    std::optional<Ctx> _ctx;
    bool _listening = false;
};

} // namespace Game
