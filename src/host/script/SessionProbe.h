#pragma once

#include "engine/scene/Ref.h"
#include "host/script/ScreenButton.h"

#include <glm/vec2.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
}

namespace Host {

class GameSession;

// What scripts, the bot and tests do to a running session and read from it as a player would: taps
// through the real pointer, raycasts and buttons, and the scene as text.
class SessionProbe {
public:
    explicit SessionProbe(GameSession& session);
    ~SessionProbe();
    SessionProbe(const SessionProbe&) = delete;
    SessionProbe& operator=(const SessionProbe&) = delete;

    // Each of these runs one frame in which the pointer is released at the point.
    // Spot taps aim where the spot of the level being played projects through the main camera.
    bool TapSpot(int spotId, std::string& error);
    void TapPoint(glm::vec2 pixelTopLeft);
    // Fails when the screen's button is not active in the hierarchy, or something drawn over it
    // would take the release.
    bool Press(ScreenButton button, std::string& error);
    // Presses the cell of level `number` (1 up) on the map shown now.
    bool PressLevel(int number, std::string& error);

    std::optional<glm::vec2> SpotScreenPoint(int spotId) const;
    // The button of a screen, or null when that screen does not exist. Screens live as long as the
    // game, so each is looked up in the scene once and then held by a handle that notices its end.
    // The sound switch's button and the game's own controls are the ones shown now, looked up each time.
    Engine::Button* FindButton(ScreenButton button);
    bool IsButtonActive(ScreenButton button);

    // One line per live object, depth first in sibling order:
    // "scene: PATH active=1 pos=(X,Y,Z) fwd=(X,Y,Z) scale=(X,Y,Z)", text="…" for text labels, and
    // for what is active and shows on the screen screen=(X0,Y0,X1,Y1), its pixel rectangle (origin
    // top left) as the renderer lays it out: UI elements that draw, world labels, each spot's
    // tappable box, the marks labels keep clear of (move arrows, one-way marks) and figures' models
    // (what their meshes cover).
    std::vector<std::string> Dump();

private:
    void ReleasePointerAt(glm::vec2 point);
    bool PressFound(const Engine::Button* found, const std::string& name, std::string& error);

    GameSession& session_;
    std::array<Engine::Ref<Engine::Button>, ScreenButtonCount> buttons_;
};

} // namespace Host
