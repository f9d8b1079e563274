/*
 * Connects a spot's scene object to the board: picks go out through onClick, while the visited
 * flag and the tap answers come in through subscriptions made in SetCtx. An answer starts a short
 * cue on the face, driven by a per-frame subscription that ends itself. SetCtx must run before a
 * pick arrives, since OnPicked reads the context.
 */
#include "game/level/LocationSpotView.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/reactive/Observable.h"

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace Game {

void LocationSpotView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    if (!_listening) {
        GetRuntime().picking.Listen(GetTransform(), *this);
        _listening = true;
    }
    // PlayCue works from these stored values, not from the face's current ones, so offsets and
    // tints do not build up from frame to frame.
    if (const auto* mesh = _face ? _face->GetComponent<Engine::MeshRenderer>() : nullptr) {
        _faceRest = _face->GetTransform().LocalPosition();
        _faceColor = mesh->color;
    }
    Engine::AddTo(_ctx->isVisited.Subscribe([this](bool isVisited) { SetVisited(isVisited); }), *this);
    if (_ctx->tapAnswers != nullptr)
        Engine::AddTo(_ctx->tapAnswers->Subscribe(_ctx->spot,
                                                  [this](TapAnswer answer) {
                                                      if (answer != TapAnswer::Taken)
                                                          ShowAnswer(answer);
                                                  }),
                      *this);
}

// The cue plays frame by frame only while it shows: a board's spots cost nothing a frame otherwise.
void LocationSpotView::ShowAnswer(TapAnswer answer) {
    // An answer that arrives during a cue restarts the clock and reuses the running frame
    // subscription.
    _cue = answer;
    _cueLeft = CueSeconds;
    if (!_cueFrames)
        _cueFrames = Engine::AddTo(Engine::Observable::EveryUpdate([this] { PlayCue(); }), *this);
}

// A refusal: the face shakes from side to side and glows red, fading out; a busy fighter's answer:
// the face dims and comes back, without moving.
void LocationSpotView::PlayCue() {
    if (_cueLeft <= 0.0f || !Engine::Object::Exists(_face.Get()))
        return;
    // Clamping at zero makes the last frame's strength exactly 0, which puts the face back at its
    // rest place and colour.
    _cueLeft = std::max(0.0f, _cueLeft - Engine::Time::DeltaTime());
    const float strength = _cueLeft / CueSeconds;
    auto* mesh = _face->GetComponent<Engine::MeshRenderer>();
    glm::vec3 offset(0.0f);
    glm::vec4 color = _faceColor;
    if (_cue == TapAnswer::Refused) {
        // Three full swings over the cue, shrinking as it fades: at strength 0.75, turns is 0.75,
        // the sine is -1 and the offset is -0.135.
        const float turns = 3.0f * (1.0f - strength);
        offset.x = ShakeWidth * strength * std::sin(turns * glm::two_pi<float>());
        color = glm::mix(_faceColor, glm::vec4(0.9f, 0.16f, 0.12f, _faceColor.w), strength);
    } else {
        color = glm::mix(_faceColor, glm::vec4(glm::vec3(_faceColor) * 0.55f, _faceColor.w), strength);
    }
    _face->GetTransform().SetLocalPosition(_faceRest + offset);
    if (mesh != nullptr)
        mesh->color = color;
    if (_cueLeft <= 0.0f && _cueFrames) {
        _cueFrames->Dispose();
        _cueFrames.reset();
    }
}

void LocationSpotView::OnPicked() {
    _ctx->onClick.Notify();
}

void LocationSpotView::OnDestroyed() {
    if (_listening)
        GetRuntime().picking.StopListening(GetTransform());
    _listening = false;
}

void LocationSpotView::SetVisited(bool isVisited) {
    _visitedMark.SetActive(GetGameObject(), isVisited);
}

} // namespace Game
