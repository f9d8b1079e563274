/*
 * Builds and drives the level map, the result layer for side levels (replays and the daily level),
 * the daily caption and the pack-done panel. The widgets are created once in the constructor and
 * afterwards shown, hidden or relabelled. Clicks leave as events in _ctx; results come back
 * through onLevelWin, onSideWin and onSideLoss, and wins in the pack or of the daily level are
 * written to the shared record and saved. Without a uiRoot no widgets are made, yet the handlers
 * are still subscribed, so they have to cope with empty references.
 */
#include "game/progress/LevelMapEntity.h"

#include "data/LevelIndex.h"
#include "engine/core/Format.h"
#include "engine/scene/Object.h"
#include "engine/ui/EdgeBand.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/GameEvents.h"
#include "game/progress/CalendarDay.h"
#include "game/ui/LevelInfoScreenUIView.h"
#include "game/ui/UiBuilder.h"

#include <algorithm>

namespace Game {

namespace {

constexpr int kColumns = 6;
constexpr float kGridTop = -250.0f;
constexpr float kGridHeight = 760.0f;
constexpr glm::vec2 kCellPitch{108.0f, 76.0f};
constexpr glm::vec2 kCellSize{96.0f, 64.0f};
constexpr UiBuilder::Style kWide{UiBuilder::Slate, UiBuilder::White, 36};
constexpr UiBuilder::Style kCell{UiBuilder::Grey, UiBuilder::White, 30};
constexpr UiBuilder::Style kMain{UiBuilder::Gold, UiBuilder::Ink, 44};

// Anchor and pivot both sit at the top centre, so y places the rect's upper edge relative to the
// parent's: -60 is 60 units below it.
UiRect Top(float y, glm::vec2 size) {
    return {.anchor = {0.5f, 1.0f}, .size = size, .offset = {0.0f, y}, .pivot = {0.5f, 1.0f}};
}

// `share` is a fraction of the parent's height counted from the bottom, so 0.6 lies a little above
// the middle.
UiRect Middle(float share, glm::vec2 size) {
    return {.anchor = {0.5f, share}, .size = size};
}

} // namespace

LevelMapEntity::LevelMapEntity(const Ctx& ctx)
    : _ctx(ctx) {
    // The widgets come before the subscriptions, whose handlers show and hide them. Their order
    // matters too: the result layer, the pack panel, the MAP button and the map each become the
    // last sibling when made, so the map ends up after the others.
    CreateSideResult();
    CreatePackDone();
    CreateDailyCaption();
    CreateStartButton();
    CreateMap();
    AddUnsafe(_ctx.gameState.Subscribe([this](GameState state) { OnGameState(state); }));
    AddUnsafe(_ctx.onLevelWin.Subscribe([this] { OnPackLevelWon(); }));
    AddUnsafe(_ctx.onSideWin.Subscribe([this] { OnSideEnd(true); }));
    AddUnsafe(_ctx.onSideLoss.Subscribe([this] { OnSideEnd(false); }));
    // Any newly built level takes away the result of the side level before it.
    AddUnsafe(_ctx.onLevelBuilt.SubscribeWithSkip([this](bool) { UiBuilder::SetShown(_sideResult, false); }));
    AddUnsafe(_ctx.playMode.Subscribe([this](PlayMode mode) { ShowDailyCaption(mode == PlayMode::Daily); }));
}

// The day's level has no number: its caption names the day in place of the level caption.
void LevelMapEntity::ShowDailyCaption(bool daily) {
    // The level caption belongs to another view, so it is looked up on each call and may be
    // absent.
    if (auto* caption =
            _ctx.uiRoot ? _ctx.uiRoot->Owner().GetComponentInChildren<LevelInfoScreenUIView>() : nullptr)
        caption->GetGameObject().SetActive(!daily);
    // The date is taken when the play mode is reported and is not refreshed while the level runs.
    if (_dailyCaption)
        _dailyCaption->text = "DAILY " + CalendarDay::Today().ToText();
    UiBuilder::SetShown(
        Engine::Ref<Engine::GameObject>(_dailyCaption ? &_dailyCaption->GetGameObject() : nullptr), daily);
}

bool LevelMapEntity::MapShown() const {
    return Engine::Object::Exists(_map.Get()) && _map->ActiveSelf();
}

void LevelMapEntity::CreateStartButton() {
    if (_ctx.uiRoot == nullptr)
        return;
    Engine::Button* button = UiBuilder::Button(
        *_ctx.uiRoot, "MapButton",
        {.anchor = {0.5f, 0.79f}, .size = {170.0f, 86.0f}, .offset = {-257.0f, 0.0f}}, "MAP", kWide);
    button->GetGameObject().GetTransform().SetAsLastSibling();
    button->AddListener([this] { OpenMap(); });
    _startButton = &button->GetGameObject();
}

void LevelMapEntity::CreateMap() {
    if (_ctx.uiRoot == nullptr)
        return;
    // The title, counters, cells and buttons below all hang under this one object, so showing or
    // hiding it covers them all.
    Engine::GameObject* map = UiBuilder::Layer(*_ctx.uiRoot, "LevelMap", UiBuilder::Opaque);
    map->GetTransform().SetAsLastSibling();
    _map = map;
    Engine::Transform& root = map->GetTransform();
    UiBuilder::Label(root, "Title", Top(-60.0f, {680.0f, 90.0f}), "LEVELS", 64, UiBuilder::White);
    _count = UiBuilder::Label(root, "Count", Top(-150.0f, {680.0f, 50.0f}), "", 36, UiBuilder::White);
    _packDoneLine = UiBuilder::Label(root, "PackDone", Top(-198.0f, {680.0f, 44.0f}),
                                     "Pack done: every level won", 28, UiBuilder::Gold);
    CreateCells(root);
    // Placed below the full grid height however few rows there are: -250 - 760 - 20 = -1030. At
    // 104 units tall it ends at -1134, which leaves 16 units above the BACK button at -1150.
    _dailyButton = UiBuilder::Button(
        root, "DailyButton", Top(kGridTop - kGridHeight - 20.0f, {600.0f, 104.0f}), "DAILY LEVEL", kMain);
    // Smaller than the style's 44, because RefreshMap writes two lines into this button.
    UiBuilder::LabelOf(*_dailyButton)->fontSize = 32;
    _dailyButton->AddListener([this] {
        CloseMap();
        _ctx.onPlayDaily.Notify();
        GameEvents::Report("daily_start", {{"day", CalendarDay::Today().ToText()}});
    });
    Engine::Button* back = UiBuilder::Button(
        root, "BackButton", Top(kGridTop - kGridHeight - 140.0f, {300.0f, 86.0f}), "BACK", kWide);
    back->AddListener([this] { CloseMap(); });
    map->SetActive(false);
}

void LevelMapEntity::CreateCells(Engine::Transform& map) {
    const int count = std::max(_ctx.levelCount, 0);
    // Rounds up, so a partly filled row counts: 60 levels give 10 rows and 61 give 11.
    const int rows = (count + kColumns - 1) / kColumns;
    // Rows move closer together once they no longer fit the grid height. 10 rows keep the pitch of
    // 76, while 15 rows get 760 / 15, about 50.7, and cells about 42.7 high. With no rows the
    // division is skipped.
    const float pitchY =
        rows > 0 ? std::min(kCellPitch.y, kGridHeight / static_cast<float>(rows)) : kCellPitch.y;
    const float height = std::min(kCellSize.y, pitchY - 8.0f);
    _cells.reserve(static_cast<std::size_t>(count));
    for (int position = 0; position < count; ++position) {
        const int column = position % kColumns;
        const int row = position / kColumns;
        // Centres the columns around x = 0: column 0 lands at -2.5 * 108 = -270 and column 5 at
        // 270.
        const float x = (static_cast<float>(column) - (kColumns - 1) * 0.5f) * kCellPitch.x;
        const UiRect rect{.anchor = {0.5f, 1.0f},
                          .size = {kCellSize.x, height},
                          .offset = {x, kGridTop - static_cast<float>(row) * pitchY},
                          .pivot = {0.5f, 1.0f}};
        // Positions count from 0 in the code and the record, but from 1 in the object's name and
        // on the button.
        Engine::Button* cell = UiBuilder::Button(map, Engine::Format("Level{}", position + 1), rect,
                                                 std::to_string(position + 1), kCell);
        // `position` is captured by value, so each cell keeps its own number after the loop moves
        // on.
        cell->AddListener([this, position] { OnCell(position); });
        _cells.emplace_back(cell);
    }
}

void LevelMapEntity::CreateSideResult() {
    if (_ctx.uiRoot == nullptr)
        return;
    // Dimmed but not in the way: the UNDO above it still takes a lost fight back.
    Engine::GameObject* layer =
        UiBuilder::Layer(*_ctx.uiRoot, "MapLevelResult", glm::vec4(0.05f, 0.08f, 0.16f, 0.6f));
    if (auto* image = layer->GetComponent<Engine::Image>())
        image->raycastTarget = false;
    layer->GetTransform().SetAsLastSibling();
    _sideResult = layer;
    Engine::Transform& root = layer->GetTransform();
    _sideTitle = UiBuilder::Label(root, "Title", Middle(0.6f, {680.0f, 120.0f}), "", 80, UiBuilder::White);
    _sideLine = UiBuilder::Label(root, "Line", Middle(0.53f, {680.0f, 60.0f}), "", 34, UiBuilder::White);
    Engine::Button* again =
        UiBuilder::Button(root, "AgainButton", Middle(0.42f, {420.0f, 120.0f}), "AGAIN", kMain);
    again->AddListener([this] { Again(); });
    Engine::Button* map = UiBuilder::Button(root, "MapButton", Middle(0.31f, {420.0f, 100.0f}), "MAP", kWide);
    // The map is opened last: if the notification moves the game to a state other than START,
    // OnGameState would close a map that was already open.
    map->AddListener([this] {
        _ctx.onBackToPack.Notify();
        OpenMap();
    });
    layer->SetActive(false);
}

void LevelMapEntity::CreateDailyCaption() {
    if (_ctx.uiRoot == nullptr)
        return;
    _dailyCaption = UiBuilder::Label(*_ctx.uiRoot, "DailyCaption", Top(-50.0f, {720.0f, 110.0f}), "", 54,
                                     UiBuilder::White);
    _dailyCaption->GetGameObject().AddComponent<Engine::EdgeBand>();
    _dailyCaption->GetGameObject().SetActive(false);
}

void LevelMapEntity::CreatePackDone() {
    if (_ctx.uiRoot == nullptr)
        return;
    Engine::GameObject* panel =
        UiBuilder::Panel(*_ctx.uiRoot, "PackDone", Middle(0.2f, {660.0f, 150.0f}), UiBuilder::Dark);
    panel->GetTransform().SetAsLastSibling();
    Engine::Text* line = UiBuilder::Label(panel->GetTransform(), "Text", {}, "", 32, UiBuilder::Gold);
    line->GetGameObject().GetComponent<Engine::RectTransform>()->Stretch();
    line->text = Engine::Format("Pack done: all {} levels won!\nThe levels start again from the first.",
                                _ctx.levelCount);
    _packDone = panel;
    panel->SetActive(false);
}

void LevelMapEntity::OnGameState(GameState state) {
    UiBuilder::SetShown(_startButton, state == GameState::START);
    // The map and its button belong to START; entering another state closes an open map.
    UiBuilder::SetShown(_packDone, state == GameState::WIN && _packJustDone);
    if (state != GameState::START && MapShown())
        CloseMap();
    // Leaving WIN clears the flag, so a later win of some other level does not bring the panel
    // back.
    if (state != GameState::WIN)
        _packJustDone = false;
}

int LevelMapEntity::NextPosition() const {
    // An empty pack answers 0, so Position is not called with a count of 0.
    if (_ctx.levelCount <= 0)
        return 0;
    return static_cast<int>(
        GameData::LevelIndex::Position(_ctx.levelIndex.Value(), static_cast<std::size_t>(_ctx.levelCount)));
}

void LevelMapEntity::OpenMap() {
    if (!Engine::Object::Exists(_map.Get()))
        return;
    // Nothing keeps the cells up to date while the map is hidden, so they are redrawn from the
    // record before it is shown.
    RefreshMap();
    _map->SetActive(true);
    _map->GetTransform().SetAsLastSibling();
    GameEvents::Report("map_open", {{"cleared", static_cast<int>(_ctx.record.cleared.size())}});
}

void LevelMapEntity::CloseMap() {
    UiBuilder::SetShown(_map, false);
}

void LevelMapEntity::RefreshMap() {
    const int next = NextPosition();
    int cleared = 0;
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        Engine::Button* cell = _cells[i].Get();
        if (cell == nullptr)
            continue;
        const int position = static_cast<int>(i);
        const bool won = _ctx.record.cleared.contains(position);
        // Counts only positions that have a cell, so entries in the record beyond the pack's size
        // don't raise the total compared with levelCount below.
        cleared += won ? 1 : 0;
        // Only won levels and the next one can be pressed. With 0 to 2 won and 3 next, cells 0 to
        // 2 are green, 3 is gold, and 4 onwards are grey and locked. Gold takes precedence when
        // the next level has been won before.
        cell->interactable = won || position == next;
        UiBuilder::SetFill(cell->GetGameObject(), position == next ? UiBuilder::Gold
                                                  : won            ? UiBuilder::Green
                                                                   : UiBuilder::Grey);
        if (Engine::Text* label = UiBuilder::LabelOf(*cell))
            label->color = position == next ? UiBuilder::Ink : UiBuilder::White;
    }
    if (_count)
        _count->text = Engine::Format("{} / {} won", cleared, _ctx.levelCount);
    UiBuilder::SetShown(
        Engine::Ref<Engine::GameObject>(_packDoneLine ? &_packDoneLine->GetGameObject() : nullptr),
        _ctx.levelCount > 0 && cleared == _ctx.levelCount);
    // Read once, so the date, the won state and the streak on the button speak of the same day
    // even around midnight.
    const CalendarDay today = CalendarDay::Today();
    if (Engine::Text* label = _dailyButton ? UiBuilder::LabelOf(*_dailyButton) : nullptr) {
        const int streak = _ctx.record.StreakOn(today);
        const std::string state = _ctx.record.DailyWonOn(today) ? "won today" : "not won yet today";
        label->text = Engine::Format("DAILY LEVEL {}\n{}, {} {} in a row", today.ToText(), state, streak,
                                     streak == 1 ? "day" : "days");
    }
}

void LevelMapEntity::OnCell(int position) {
    CloseMap();
    // Tested before the record, because the next level may already be cleared when the pack is
    // played again; it then starts as a normal pack level and not as a replay.
    if (position == NextPosition()) {
        _ctx.onStartCalled.Notify();
        return;
    }
    // Repeats the rule RefreshMap applies to the cells, so a locked level does not start even if
    // its button was drawn from older data.
    if (!_ctx.record.cleared.contains(position))
        return;
    _ctx.onPlayLevelAgain.Notify(position);
    GameEvents::Report("replay_start", {{"level", position + 1}});
}

void LevelMapEntity::OnPackLevelWon() {
    if (_ctx.levelCount <= 0)
        return;
    // Relies on levelIndex still naming the level just won when onLevelWin is heard; if it had
    // already advanced, the wrong position would be recorded.
    const int position = NextPosition();
    _ctx.record.cleared.insert(position);
    _ctx.record.Save();
    // Goes by the last position, 59 in a pack of 60, and not by how many levels are cleared. The
    // map's own pack-done line uses the count instead.
    _packJustDone = position == _ctx.levelCount - 1;
    // The phase became WIN just before this win was heard.
    UiBuilder::SetShown(_packDone, _packJustDone && _ctx.gameState.Value() == GameState::WIN);
}

void LevelMapEntity::OnSideEnd(bool won) {
    const bool daily = _ctx.playMode.Value() == PlayMode::Daily;
    const CalendarDay today = CalendarDay::Today();
    // Only a won daily level changes the record; a replay or a loss leaves it as it was. WinDaily
    // runs before the texts below are made, so the streak they show is read after the win is
    // entered.
    if (won && daily) {
        _ctx.record.WinDaily(today);
        _ctx.record.Save();
        GameEvents::Report("daily_complete", {{"day", today.ToText()}, {"streak", _ctx.record.dailyStreak}});
    }
    if (_sideTitle)
        _sideTitle->text = won ? "WON!" : "DEFEATED";
    if (_sideLine)
        _sideLine->text =
            daily ? Engine::Format("Daily level: {} {} in a row", _ctx.record.StreakOn(today),
                                   _ctx.record.StreakOn(today) == 1 ? "day" : "days")
                  : Engine::Format("Level {}", GameData::LevelIndex::Number(_ctx.shownLevelIndex.Value()));
    UiBuilder::SetShown(_sideResult, true);
}

void LevelMapEntity::Again() {
    // playMode tells which kind of side level is on show, and so which event starts it again. The
    // index is needed only for a replay, as the daily level is found by its date.
    if (_ctx.playMode.Value() == PlayMode::Daily)
        _ctx.onPlayDaily.Notify();
    else
        _ctx.onPlayLevelAgain.Notify(_ctx.shownLevelIndex.Value());
}

void LevelMapEntity::OnDispose() {
    BaseDisposable::OnDispose();
    // Cells, labels and inner buttons are children of these objects, so they are not destroyed one
    // by one. The daily caption sits directly under uiRoot and needs its own call.
    UiBuilder::Destroy(_map);
    UiBuilder::Destroy(_startButton);
    UiBuilder::Destroy(_sideResult);
    UiBuilder::Destroy(_packDone);
    if (_dailyCaption)
        UiBuilder::Destroy(Engine::Ref<Engine::GameObject>(&_dailyCaption->GetGameObject()));
}

} // namespace Game
