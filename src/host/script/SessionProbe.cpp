/*
 * Drives a running session through its pointer input and writes its scene out as text. Presses
 * find a button under the UI root, check that it is shown and on top at its centre, then feed a
 * pointer down and up there and step one frame. The dump walks the scene tree from its roots, and
 * besides the objects that exist it writes the parts kept in tables and the children not made yet,
 * at the places they hold in the template. Label rectangles are worked out once per dump and
 * passed down the walk.
 */
#include "host/script/SessionProbe.h"

#include "data/LevelInfo.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/LabelKeepOut.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ShownLater.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/LocationSpotView.h"
#include "game/ui/GameOverScreenUIView.h"
#include "game/ui/SoundButtonUIView.h"
#include "game/ui/StartScreenUIView.h"
#include "game/ui/WinScreenUIView.h"
#include "host/GameSession.h"
#include "render/LabelLayout.h"

#include <cmath>
#include <unordered_map>

namespace Host {

namespace {

// Values that would print as 0.00 become a plain zero. Without this -0.003 would print as "-0.00",
// and two dumps could differ by a sign alone.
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
    return Engine::Format("({:.2f},{:.2f},{:.2f})", Tidy(v.x), Tidy(v.y), Tidy(v.z));
}

using LabelRects = std::unordered_map<const Engine::Text*, Engine::ScreenRect>;

// Rounds outwards so that partly covered pixels are included: edges at 10.2 and 19.1 become 10 and
// 20.
std::string Rect(float x0, float y0, float x1, float y1) {
    return Engine::Format(" screen=({},{},{},{})", static_cast<int>(std::floor(x0)),
                          static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
                          static_cast<int>(std::ceil(y1)));
}

std::string Rect(const Engine::ScreenRect& r) {
    return Rect(r.x, r.y, r.x + r.width, r.y + r.height);
}

// The screen box of a spot's collider, where a release counts as a tap on it.
std::string TapBox(const Engine::GameObject& object, const Engine::BoxCollider& box) {
    const Engine::Camera* camera = object.GetScene().GetRuntime().cameras.Main();
    if (camera == nullptr)
        return {};
    const glm::mat4 world = object.GetTransform().LocalToWorldMatrix();
    // The bounds start inside out, so the first corner sets both of them.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the corner number picks a side on one axis: corner 5 has bits 0 and 2 set
        // and gives (0.5, -0.5, 0.5).
        const glm::vec3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                             (corner & 4) ? 0.5f : -0.5f);
        const glm::vec3 s =
            camera->WorldToScreenPoint(glm::vec3(world * glm::vec4(box.center + unit * box.size, 1.0f)));
        // A corner that is not in front of the camera has no usable screen position, so the box is
        // left out altogether rather than drawn from the remaining corners.
        if (s.z <= 0.0f)
            return {};
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
    }
    return Rect(lo.x, lo.y, hi.x, hi.y);
}

// Picks the one rectangle that stands for the object, by the first kind that applies: UI element,
// world label, spot, then marks and figures. An empty result means the line gets no screen part.
std::string ScreenPart(const Engine::GameObject& object, const LabelRects& labels) {
    if (!object.ActiveInHierarchy())
        return {};
    const auto* text = object.GetComponent<Engine::Text>();
    if (const auto* rect = object.GetComponent<Engine::RectTransform>()) {
        // A RectTransform without text, image or button only arranges its children, so it has no
        // rectangle of its own in the dump.
        const bool draws = text != nullptr || object.GetComponent<Engine::Image>() != nullptr ||
                           object.GetComponent<Engine::Button>() != nullptr;
        return draws ? Rect(rect->GetScreenRect()) : std::string();
    }
    if (text != nullptr) {
        const auto placed = labels.find(text);
        // A label that was not placed this frame is missing from the map and gets no rectangle.
        return placed != labels.end() ? Rect(placed->second) : std::string();
    }
    if (object.GetComponent<Game::LocationSpotView>() != nullptr)
        if (const auto* box = object.GetComponent<Engine::BoxCollider>())
            return TapBox(object, *box);
    // Marks the labels keep clear of (arrows, one-way marks), and figures: what their meshes cover.
    const Engine::Camera* camera = object.GetScene().GetRuntime().cameras.Main();
    if (camera != nullptr && (object.GetComponent<Engine::LabelKeepOut>() != nullptr ||
                              object.GetComponent<Engine::Animator>() != nullptr))
        if (const auto box = Render::LabelLayout::MeshesOnScreen(object, *camera))
            return Rect(*box);
    return {};
}

// Shared by live objects, table parts and unmade children, so all three read alike. The forward
// vector is the rotation applied to the +Z axis.
std::string Placement(const std::string& path, bool active, const glm::vec3& position,
                      const glm::quat& rotation, const glm::vec3& scale) {
    return Engine::Format("scene: {} active={} pos={} fwd={} scale={}", path, active ? 1 : 0, Vec(position),
                          Vec(rotation * glm::vec3(0, 0, 1)), Vec(scale));
}

// A part kept in its holder's table reads as the child object it was in the template: its placement
// only, as a look-only object shows nothing on screen.
void DumpPart(const Engine::GameObject& holder, const Engine::PartTable::Part& part,
              const std::string& holderPath, std::vector<std::string>& out) {
    const Engine::Transform& t = holder.GetTransform();
    // A part is active only when its own flag is set and its holder is active in the hierarchy.
    out.push_back(Placement(holderPath + "/" + part.name, part.activeSelf && holder.ActiveInHierarchy(),
                            part.Position(t), part.Rotation(t), part.localScale));
}

// A hidden child not made yet reads as the object it will be: the template's, placed below its holder
// with the placement written for it, and hidden, with everything below it.
void DumpUnmade(const Engine::GameObject& source, const glm::mat4& parentWorld,
                const glm::quat& parentRotation, const glm::quat& localRotation, const glm::vec3& localScale,
                const std::string& path, std::vector<std::string>& out) {
    const glm::vec3& localPosition = source.GetTransform().LocalPosition();
    // Rotation is carried down beside the matrix, since a matrix that also holds scale does not
    // give it back directly. Normalizing at each level keeps rounding errors from building up.
    const glm::quat rotation = glm::normalize(parentRotation * localRotation);
    std::string line =
        Placement(path, false, glm::vec3(parentWorld * glm::vec4(localPosition, 1.0f)), rotation, localScale);
    if (const auto* text = source.GetComponent<Engine::Text>())
        line += " text=\"" + EscapeText(text->text) + "\"";
    out.push_back(std::move(line));
    const glm::mat4 world =
        parentWorld * Engine::Transform::ComposeLocal(localPosition, localRotation, localScale);
    // Below the top object the children use their own local rotation and scale; only the top one's
    // are supplied by the caller.
    for (const Engine::Transform* child : source.GetTransform().Children())
        if (child->Owner().IsAlive())
            DumpUnmade(child->Owner(), world, rotation, glm::normalize(child->LocalRotation()),
                       child->LocalScale(), path + "/" + child->Owner().Name(), out);
}

// Starts the unmade subtree: the holder's world placement is the parent, rotation and scale come
// from the ShownLater for this holder, and the position comes from the source.
void DumpPending(const Engine::GameObject& holder, const Engine::ShownLater& later,
                 const std::string& holderPath, std::vector<std::string>& out) {
    const Engine::Transform& t = holder.GetTransform();
    DumpUnmade(later.Source(), t.LocalToWorldMatrix(), t.Rotation(), later.LocalRotation(holder),
               later.LocalScale(holder), holderPath + "/" + later.Source().Name(), out);
}

// Writes the object's own line first, then its children, parts and pending child in template
// order. An empty parent path marks a root, whose path is just its name.
void DumpObject(const Engine::GameObject& object, const std::string& parentPath, const LabelRects& labels,
                std::vector<std::string>& out) {
    const std::string path = parentPath.empty() ? object.Name() : parentPath + "/" + object.Name();
    const Engine::Transform& t = object.GetTransform();
    std::string line =
        Placement(path, object.ActiveInHierarchy(), t.Position(), t.Rotation(), t.LocalScale());
    if (const auto* text = object.GetComponent<Engine::Text>())
        line += " text=\"" + EscapeText(text->text) + "\"";
    line += ScreenPart(object, labels);
    out.push_back(std::move(line));
    // The parts go where they stood among the children in the template.
    static const std::vector<Engine::PartTable::Part> kNoParts;
    const Engine::PartTable* table = object.Parts();
    const auto& parts = table != nullptr ? table->Parts() : kNoParts;
    auto part = parts.begin();
    const Engine::ShownLater* pending = Engine::ShownLater::PendingOn(object);
    // Counts the template's child objects passed so far, including the pending one once it has
    // been written.
    std::size_t objects = 0;
    // What stood before the `objects`-th child made as an object: parts, and the child not made yet.
    const auto dumpUnmadeBefore = [&] {
        for (;;) {
            // With parts whose objectsBefore are 0, 0 and 2, the first two are written before the
            // first child and the third after two children.
            for (; part != parts.end() && part->objectsBefore <= objects; ++part)
                DumpPart(object, *part, path, out);
            // With DeferredIndex 1 and live children A and B, A is written at count 0, and at
            // count 1 the pending child comes out before B.
            if (pending == nullptr || table->DeferredIndex() > objects)
                return;
            DumpPending(object, *pending, path, out);
            pending = nullptr;
            // The pending child counts as an object too, so the loop goes round again for parts
            // that stood right after it.
            ++objects;
        }
    };
    for (const Engine::Transform* child : t.Children()) {
        dumpUnmadeBefore();
        if (child->Owner().IsAlive())
            DumpObject(child->Owner(), path, labels, out);
        // A child that is no longer alive gets no line but is still counted, so the parts after it
        // keep their places.
        ++objects;
    }
    // Covers what stood after the last child, or everything when there are no children.
    dumpUnmadeBefore();
    // Anything still left has an index beyond the children counted, and is written at the end so
    // that it is not lost from the dump.
    for (; part != parts.end(); ++part)
        DumpPart(object, *part, path, out);
    if (pending != nullptr)
        DumpPending(object, *pending, path, out);
}

// Screens live under the UI root, so the board's objects are never looked at.
template <class View>
Engine::Button* FindScreenButton(const Engine::GameObject& uiRoot) {
    const View* view = uiRoot.GetComponentInChildren<View>();
    return view ? view->GetGameObject().template GetComponentInChildren<Engine::Button>() : nullptr;
}

// The sound switch has two buttons, so the view is asked for the one shown instead of taking the
// first below it.
Engine::Button* FindSoundButton(const Engine::GameObject& uiRoot) {
    const auto* view = uiRoot.GetComponentInChildren<Game::SoundButtonUIView>();
    return view ? view->ShownButton() : nullptr;
}

// The game's own controls are found by their object's name, the one shown now.
Engine::Button* FindShownNamed(const Engine::GameObject& object, std::string_view name) {
    // An inactive object hides all below it, so the search does not enter that branch.
    if (!object.ActiveInHierarchy())
        return nullptr;
    // A matching name without a Button is not an answer; the search goes on into its children.
    if (object.Name() == name)
        if (auto* button = object.GetComponent<Engine::Button>())
            return button;
    for (const Engine::Transform* child : object.GetTransform().Children())
        if (child->Owner().IsAlive())
            if (Engine::Button* found = FindShownNamed(child->Owner(), name))
                return found;
    return nullptr;
}

// Object names do not all follow the enumerators: ReducedMotion is "MotionButton". The four
// buttons missing here are found through their views in LookUp, which does not ask for their
// names.
std::string_view ObjectNameOf(ScreenButton button) {
    switch (button) {
    case ScreenButton::Map:
        return "MapButton";
    case ScreenButton::Back:
        return "BackButton";
    case ScreenButton::Daily:
        return "DailyButton";
    case ScreenButton::Again:
        return "AgainButton";
    case ScreenButton::RestartLevel:
        return "RestartLevelButton";
    case ScreenButton::Undo:
        return "UndoButton";
    case ScreenButton::Hint:
        return "HintButton";
    case ScreenButton::Settings:
        return "SettingsButton";
    case ScreenButton::SoundSetting:
        return "SoundSettingButton";
    case ScreenButton::Vibration:
        return "VibrationButton";
    case ScreenButton::ReducedMotion:
        return "MotionButton";
    case ScreenButton::ResetProgress:
        return "ResetButton";
    case ScreenButton::Confirm:
        return "ConfirmButton";
    default:
        return {};
    }
}

Engine::Button* LookUp(ScreenButton button, const Engine::GameObject* uiRoot) {
    if (uiRoot == nullptr)
        return nullptr;
    switch (button) {
    case ScreenButton::Start:
        return FindScreenButton<Game::StartScreenUIView>(*uiRoot);
    case ScreenButton::Continue:
        return FindScreenButton<Game::WinScreenUIView>(*uiRoot);
    case ScreenButton::Restart:
        return FindScreenButton<Game::GameOverScreenUIView>(*uiRoot);
    case ScreenButton::Sound:
        return FindSoundButton(*uiRoot);
    default:
        return FindShownNamed(*uiRoot, ObjectNameOf(button));
    }
}

} // namespace

SessionProbe::SessionProbe(GameSession& session)
    : session_(session) {}

SessionProbe::~SessionProbe() = default;

void SessionProbe::ReleasePointerAt(glm::vec2 point) {
    Engine::Runtime& runtime = session_.Runtime();
    // Down and up are both fed before the step, so a single frame sees the whole tap.
    runtime.input.FeedDown(point);
    runtime.input.FeedUp(point);
    session_.Step(1);
}

void SessionProbe::TapPoint(glm::vec2 pixelTopLeft) {
    ReleasePointerAt(pixelTopLeft);
}

// Gives nothing when the id is outside the level, when there is no main camera, or when the spot
// is not in front of it.
std::optional<glm::vec2> SessionProbe::SpotScreenPoint(int spotId) const {
    const GameData::LevelInfo& level = session_.CurrentLevel();
    if (spotId < 0 || static_cast<std::size_t>(spotId) >= level.locationSpots.size())
        return std::nullopt;
    const Engine::Camera* camera = session_.Runtime().cameras.Main();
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
    // Checked apart from SpotScreenPoint, which gives nothing for several reasons, so that only a
    // wrong id is reported as an error.
    if (spotId < 0 || static_cast<std::size_t>(spotId) >= level.locationSpots.size()) {
        error = Engine::Format("the level being played has no spot {} (its ids run from 0 to {})", spotId,
                               level.locationSpots.size() - 1);
        return false;
    }
    // A spot behind the camera is off screen: the tap lands outside the screen and hits nothing.
    const auto point = SpotScreenPoint(spotId);
    // A missing camera ends here too. The frame still runs and the tap counts as carried out.
    ReleasePointerAt(point.value_or(glm::vec2(-1.0f, -1.0f)));
    return true;
}

Engine::Button* SessionProbe::FindButton(ScreenButton button) {
    // The enumerator is the index, so ScreenButtonCount must keep following the last enumerator.
    Engine::Ref<Engine::Button>& held = buttons_[static_cast<std::size_t>(button)];
    // The order of ScreenButton matters here: Start, Continue and Restart come before Sound and
    // are looked up again only when their handle is empty, while Sound and everything after it is
    // looked up on each call.
    if (!held || button >= ScreenButton::Sound)
        held = LookUp(button, session_.UiRoot());
    return held.Get();
}

bool SessionProbe::IsButtonActive(ScreenButton button) {
    const Engine::Button* found = FindButton(button);
    return found && found->GetGameObject().ActiveInHierarchy();
}

bool SessionProbe::Press(ScreenButton button, std::string& error) {
    return PressFound(FindButton(button), std::string(ScreenButtonName(button)), error);
}

// Map cells are found by object name, "Level7" for number 7. A missing cell is passed on as null,
// and PressFound reports it as not shown.
bool SessionProbe::PressLevel(int number, std::string& error) {
    const Engine::GameObject* uiRoot = session_.UiRoot();
    const Engine::Button* cell =
        uiRoot ? FindShownNamed(*uiRoot, Engine::Format("Level{}", number)) : nullptr;
    // A cell that is shown but locked gets its own message, so a script can tell it from a map
    // that is not open.
    if (cell != nullptr && !cell->interactable) {
        error = Engine::Format("level {} is not won yet and not the next one", number);
        return false;
    }
    return PressFound(cell, Engine::Format("level {}", number), error);
}

// All checks come before the release, so a press that fails runs no frame. Each check has its own
// message, and `name` is only used in those.
bool SessionProbe::PressFound(const Engine::Button* found, const std::string& name, std::string& error) {
    if (!found || !found->GetGameObject().ActiveInHierarchy()) {
        error = Engine::Format("the {} button is not shown", name);
        return false;
    }
    const auto* rect = found->GetGameObject().GetComponent<Engine::RectTransform>();
    if (!rect) {
        error = Engine::Format("the {} button has no rectangle to press", name);
        return false;
    }
    // A release at the button's centre goes to whatever the UI has on top there (an ad, a panel).
    const glm::vec2 centre = rect->GetScreenRect().Center();
    // Compares the button itself, not its name, so another button lying on top makes the press
    // fail.
    if (session_.Runtime().ui.ButtonAt(centre) != found) {
        error = Engine::Format("the {} button is covered", name);
        return false;
    }
    ReleasePointerAt(centre);
    return true;
}

std::vector<std::string> SessionProbe::Dump() {
    const Engine::Runtime& runtime = session_.Runtime();
    // Keyed by the address of each Text, so the map is good only for this call, during which no
    // frame is stepped.
    LabelRects labels;
    // Placed exactly as the renderer places them for this frame.
    for (const Render::LabelLayout::Placed& placed : session_.Labels().Place())
        labels.emplace(placed.text, placed.rect);
    std::vector<std::string> lines;
    for (const Engine::GameObject* root : runtime.scene.Roots())
        DumpObject(*root, "", labels, lines);
    return lines;
}

} // namespace Host
