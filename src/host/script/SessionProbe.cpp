#include "host/script/SessionProbe.h"

#include "data/LevelInfo.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/GameOverScreenUIView.h"
#include "game/ui/SoundButtonUIView.h"
#include "game/ui/StartScreenUIView.h"
#include "game/ui/WinScreenUIView.h"
#include "host/GameSession.h"

#include <fmt/format.h>

#include <cmath>

namespace Host {

namespace {

constexpr const char* kButtonNames[] = {"start", "continue", "restart", "sound"};

float Tidy(float value) {
    return std::abs(value) < 0.005f ? 0.0f : value;
}

// Keeps a dumped text on its line: quotes, backslashes and line breaks are escaped.
std::string EscapeText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\t')
            escaped += "\\t";
        else
            escaped += c;
    }
    return escaped;
}

std::string Vec(const glm::vec3& v) {
    return fmt::format("({:.2f},{:.2f},{:.2f})", Tidy(v.x), Tidy(v.y), Tidy(v.z));
}

void DumpObject(const Engine::GameObject& object, const std::string& parentPath,
                std::vector<std::string>& out) {
    const std::string path = parentPath.empty() ? object.Name() : parentPath + "/" + object.Name();
    const Engine::Transform& t = object.GetTransform();
    std::string line =
        fmt::format("scene: {} active={} pos={} fwd={} scale={}", path, object.ActiveInHierarchy() ? 1 : 0,
                    Vec(t.Position()), Vec(t.Forward()), Vec(t.LocalScale()));
    if (const auto* text = object.GetComponent<Engine::Text>())
        line += " text=\"" + EscapeText(text->text) + "\"";
    out.push_back(std::move(line));
    for (const Engine::Transform* child : t.Children())
        if (child->Owner().IsAlive())
            DumpObject(child->Owner(), path, out);
}

template <class View>
Engine::Button* FindScreenButton(const Engine::Scene& scene) {
    Engine::Button* found = nullptr;
    scene.ForEachLiveObject([&](Engine::GameObject& object) {
        if (!found && object.GetComponent<View>())
            found = object.GetComponentInChildren<Engine::Button>();
    });
    return found;
}

Engine::Button* FindSoundButton(const Engine::Scene& scene) {
    Engine::Button* found = nullptr;
    scene.ForEachLiveObject([&](Engine::GameObject& object) {
        if (const auto* view = object.GetComponent<Game::SoundButtonUIView>(); view && !found)
            found = view->ShownButton();
    });
    return found;
}

Engine::Button* LookUp(ScreenButton button, const Engine::Scene& scene) {
    switch (button) {
    case ScreenButton::Start:
        return FindScreenButton<Game::StartScreenUIView>(scene);
    case ScreenButton::Continue:
        return FindScreenButton<Game::WinScreenUIView>(scene);
    case ScreenButton::Restart:
        return FindScreenButton<Game::GameOverScreenUIView>(scene);
    case ScreenButton::Sound:
        return FindSoundButton(scene);
    }
    return nullptr;
}

} // namespace

void SessionProbe::ReleasePointerAt(glm::vec2 point) {
    Engine::Runtime& runtime = session_.Runtime();
    runtime.input.FeedDown(point);
    runtime.input.FeedUp(point);
    session_.Step(1);
}

void SessionProbe::TapPoint(glm::vec2 pixelTopLeft) {
    ReleasePointerAt(pixelTopLeft);
}

std::optional<glm::vec2> SessionProbe::SpotScreenPoint(int spotId) const {
    const GameData::LevelInfo& level = session_.CurrentLevel();
    if (spotId < 0 || static_cast<std::size_t>(spotId) >= level.locationSpots.size())
        return std::nullopt;
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera)
        return std::nullopt;
    const glm::vec3 screen =
        camera->WorldToScreenPoint(level.locationSpots[static_cast<std::size_t>(spotId)]->position);
    if (screen.z <= 0.0f)
        return std::nullopt;
    return glm::vec2(screen.x, screen.y);
}

bool SessionProbe::TapSpot(int spotId, std::string& error) {
    const GameData::LevelInfo& level = session_.CurrentLevel();
    if (spotId < 0 || static_cast<std::size_t>(spotId) >= level.locationSpots.size()) {
        error = fmt::format("the level being played has no spot {} (its ids run from 0 to {})", spotId,
                            level.locationSpots.size() - 1);
        return false;
    }
    // A spot behind the camera is off screen: the tap lands outside the screen and hits nothing.
    const auto point = SpotScreenPoint(spotId);
    ReleasePointerAt(point.value_or(glm::vec2(-1.0f, -1.0f)));
    return true;
}

Engine::Button* SessionProbe::FindButton(ScreenButton button) {
    Engine::Ref<Engine::Button>& held = buttons_[static_cast<std::size_t>(button)];
    if (!held || button == ScreenButton::Sound)
        held = LookUp(button, session_.Runtime().scene);
    return held.Get();
}

bool SessionProbe::IsButtonActive(ScreenButton button) {
    const Engine::Button* found = FindButton(button);
    return found && found->GetGameObject().ActiveInHierarchy();
}

bool SessionProbe::Press(ScreenButton button, std::string& error) {
    const char* name = kButtonNames[static_cast<int>(button)];
    const Engine::Button* found = FindButton(button);
    if (!found || !found->GetGameObject().ActiveInHierarchy()) {
        error = fmt::format("the {} button is not shown", name);
        return false;
    }
    const auto* rect = found->GetGameObject().GetComponent<Engine::RectTransform>();
    if (!rect) {
        error = fmt::format("the {} button has no rectangle to press", name);
        return false;
    }
    ReleasePointerAt(rect->GetScreenRect().Center());
    return true;
}

std::vector<std::string> SessionProbe::Dump() const {
    std::vector<std::string> lines;
    for (const Engine::GameObject* root : session_.Runtime().scene.Roots())
        DumpObject(*root, "", lines);
    return lines;
}

} // namespace Host
